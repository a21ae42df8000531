#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace bw {

// Values kept by key within a budget of bytes: the least recently used go first when a new one
// does not fit. A value larger than the whole budget is not kept. Not thread-safe.
template <class Key, class Value, class Hash = std::hash<Key>>
class LruBudget {
  public:
    explicit LruBudget(std::size_t budgetBytes) : budget_(budgetBytes) {}

    // The value, now the most recently used; null when none is kept.
    Value* find(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return nullptr;
        order_.splice(order_.begin(), order_, it->second);
        return &it->second->value;
    }
    // Keeps value (replacing one of the same key), making room for it. What it pushed out,
    // for the caller to free where it must.
    std::vector<Value> put(const Key& key, Value value, std::size_t bytes) {
        std::vector<Value> out;
        if (auto* old = find(key)) {
            out.push_back(std::move(*old));
            erase(key);
        }
        if (bytes > budget_) {
            out.push_back(std::move(value));
            return out;
        }
        while (used_ + bytes > budget_ && !order_.empty()) {
            out.push_back(std::move(order_.back().value));
            erase(order_.back().key);
        }
        order_.push_front(Entry{key, std::move(value), bytes});
        index_.emplace(key, order_.begin());
        used_ += bytes;
        return out;
    }
    void erase(const Key& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return;
        used_ -= it->second->bytes;
        order_.erase(it->second);
        index_.erase(it);
    }
    void clear() {
        index_.clear();
        order_.clear();
        used_ = 0;
    }
    std::size_t size() const { return index_.size(); }
    std::size_t bytes() const { return used_; }
    std::size_t budget() const { return budget_; }

  private:
    struct Entry {
        Key key;
        Value value;
        std::size_t bytes = 0;
    };
    std::size_t budget_;
    std::size_t used_ = 0;
    std::list<Entry> order_;  // most recently used first
    std::unordered_map<Key, typename std::list<Entry>::iterator, Hash> index_;
};

}  // namespace bw
