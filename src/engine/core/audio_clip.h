#pragma once

#include <filesystem>
#include <string>

namespace bw {

// A sound the audio backend can play. Short clips are decoded into memory; long music is
// streamed from its file.
class AudioClip {
  public:
    virtual ~AudioClip() = default;
    const std::string& name() const { return name_; }
    const std::filesystem::path& file() const { return file_; }
    double length() const { return length_; }  // seconds
    bool streamed() const { return streamed_; }

  protected:
    AudioClip(std::string name, std::filesystem::path file, double length, bool streamed)
        : name_(std::move(name)), file_(std::move(file)), length_(length), streamed_(streamed) {}

  private:
    std::string name_;
    std::filesystem::path file_;
    double length_;
    bool streamed_;
};

}  // namespace bw
