#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/audio.h"
#include "engine/sdl/sdl_audio.h"
#include "engine/ui/button.h"
#include "grownup/parent_auth.h"
#include "grownup/parent_gate_builder.h"
#include "shell/central_control.h"
#include "shell/common_used.h"
#include "shell/language.h"
#include "support/engine_fixture.h"

namespace bw {
namespace {

class Requester : public ComponentOf<Requester>, public IControlParent {
  public:
    int calls = 0;
    void updateActionParent() override { ++calls; }
};

// A component that asks for the gate without being able to be called back.
class Bystander : public ComponentOf<Bystander> {};

class CallCounter : public ComponentOf<CallCounter>, public IncomingCallHooks {
  public:
    int armed = 0;
    int disarmed = 0;
    void OpenDialPanel() override { ++armed; }
    void CancelDialPanel() override { ++disarmed; }
};

class GateTest : public testing::EngineTest {
  protected:
    void SetUp() override {
        engine().addSubsystem(std::make_unique<AudioSystem>(engine(), makeSdlAudioBackend()));
    }

    // The central hierarchy with the gate and two requesters, in a fresh scene.
    void build(int language = 0) {
        settings().setInt("Language", language);
        openScene("GateScene", [this](Scene& s) {
            GameObject& root = buildCentralControl(s);
            gate = &buildParentGate(root);
            calls = &root.addComponent<CallCounter>();
            first = &s.createObject("First").addComponent<Requester>();
            second = &s.createObject("Second").addComponent<Requester>();
            bystander = &s.createObject("Bystander").addComponent<Bystander>();
        });
        stepFrames(1);  // the central controller's start asks for the voice and the heading
        settleAssets();
    }

    void open(Component& requester, bool voice = true) {
        if (auto* r = dynamic_cast<IControlParent*>(&requester))
            gate->readyAuth(*r, voice);
        else
            gate->readyAuth(requester, voice);
    }
    void openAndWait(Component& requester) {
        open(requester);
        ASSERT_TRUE(stepUntil([&] { return gate->isOpen() && !gate->locked(); }, 100));
    }

    GameObject& popUp() const { return *gate->popUp; }
    Vec2 popUpAt() const { return popUp().anchoredPosition(); }
    GameObject& numberButton(int number) const {
        return *popUp().find(gate_names::kNumberPad)->child(number - 1);
    }
    bool lit(int number) const {
        return numberButton(number).getComponent<Image>()->sprite == gate->buttonSprites[1];
    }
    // Numbers 1 to 9 of the challenge, in order.
    std::vector<int> challenge() const {
        std::vector<int> out;
        for (int i : gate->challenge())
            out.push_back(i + 1);
        return out;
    }
    // As a grown-up does: reads the words first.
    void tapNumbers(const std::vector<int>& numbers) {
        stepSeconds(1.5);
        for (int n : numbers)
            tap(centreOf(numberButton(n)));
    }
    // Clicks as a tap would, whether or not the button is on the screen now.
    void clickNumber(int number) { numberButton(number).getComponent<Button>()->click(); }
    std::string label() const { return gate->parentalCheck->text; }
    bool gateShown() const { return gate->gameObject().activeSelf(); }

    ParentAuth* gate = nullptr;
    CallCounter* calls = nullptr;
    Requester* first = nullptr;
    Requester* second = nullptr;
    Bystander* bystander = nullptr;
};

const std::vector<std::string> kEnglish = {"One", "Two",   "Three", "Four", "Five",
                                           "Six", "Seven", "Eight", "Nine"};
const std::vector<std::string> kGerman = {"Eins",  "Zwei",   "Drei", "Vier", "Fünf",
                                          "Sechs", "Sieben", "Acht", "Neun"};

// The smallest number that is not part of the challenge.
int outside(const std::vector<int>& numbers) {
    int n = 1;
    while (std::find(numbers.begin(), numbers.end(), n) != numbers.end())
        ++n;
    return n;
}

std::string wordsOf(const std::vector<int>& numbers, const std::vector<std::string>& words) {
    std::string out;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        out += (i ? ", " : "") + words[static_cast<std::size_t>(numbers[i] - 1)];
    return out;
}

TEST_F(GateTest, StartsClosedAndHidden) {
    build();
    EXPECT_FALSE(gateShown());
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(gate->locked());
    EXPECT_EQ(popUpAt(), Vec2(0.0f, ParentAuth::kParkedY));
    EXPECT_EQ(CentralControl::Instance(engine())->ParentAuth(), static_cast<ParentGate*>(gate));
    // Nine buttons in a pad of their own, named by their numbers, in order.
    GameObject* pad = popUp().find(gate_names::kNumberPad);
    ASSERT_EQ(pad->childCount(), 9);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(pad->child(k)->name(), std::to_string(k + 1));
}

TEST_F(GateTest, OpeningSpeaksShowsThreeDistinctWordsAndSlidesIn61Positions) {
    build();
    ASSERT_NE(CommonUsed::askAdultHelps(engine()), nullptr);
    open(*first);
    EXPECT_TRUE(gateShown());
    EXPECT_TRUE(gate->locked());
    EXPECT_EQ(gate->audioSource->clip(), CommonUsed::askAdultHelps(engine()));
    EXPECT_TRUE(gate->audioSource->isPlaying());
    EXPECT_TRUE(gate->sfxAudioSource->isPlaying());
    EXPECT_EQ(label(), wordsOf(challenge(), kEnglish));
    for (int n = 1; n <= 9; ++n)
        EXPECT_FALSE(lit(n));

    // It starts just above the screen, so it is seen coming at once, not after a dim wait.
    const float from = gate->slideFrom();
    EXPECT_LT(from, ParentAuth::kParkedY);
    EXPECT_GE(popUp().worldCorners()[0].y, engine().canvasSize().y);
    // Frame k draws progress k/60 (the first at once); the step that draws 1 then snaps open.
    for (int k = 0; k < 60; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(popUpAt().y, from * (1.0f - k / 60.0f), 0.1f);
        if (k == 2) {
            EXPECT_LT(popUp().worldCorners()[0].y, engine().canvasSize().y);
        }
        EXPECT_NEAR(gate->blurSprite->color.a, 0.75f * k / 60.0f, 1e-4f);
        EXPECT_TRUE(gate->locked());
        EXPECT_FALSE(gate->isOpen());
        stepFrames(1);
    }
    EXPECT_EQ(popUpAt(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(gate->blurSprite->color, (Color{0.0f, 0.0f, 0.0f, 0.75f}));
    EXPECT_TRUE(gate->isOpen());
    EXPECT_FALSE(gate->locked());
}

TEST_F(GateTest, EveryOpeningDrawsThreeDistinctNumbersFromOneToNine) {
    build();
    std::set<std::vector<int>> seen;
    for (int i = 0; i < 60; ++i) {
        openAndWait(*first);
        std::vector<int> numbers = challenge();
        ASSERT_EQ(numbers.size(), 3u);
        std::set<int> distinct(numbers.begin(), numbers.end());
        EXPECT_EQ(distinct.size(), 3u);
        for (int n : numbers) {
            EXPECT_GE(n, 1);
            EXPECT_LE(n, 9);
        }
        EXPECT_EQ(label(), wordsOf(numbers, kEnglish));
        seen.insert(numbers);
        tap(centreOf(*popUp().find(gate_names::kClose)));
        ASSERT_TRUE(stepUntil([&] { return !gateShown(); }, 100));
    }
    // A new challenge each time, not one fixed triple.
    EXPECT_GT(seen.size(), 40u);
    EXPECT_EQ(first->calls, 0);
}

TEST_F(GateTest, RightOrderClosesAtOnceAfterHalfASecondAndCallsBackOnce) {
    build();
    openAndWait(*first);
    tapNumbers(challenge());
    EXPECT_TRUE(gate->locked());
    EXPECT_TRUE(gate->passed());
    stepSeconds(0.45);
    EXPECT_TRUE(gateShown());
    EXPECT_EQ(first->calls, 0);
    stepSeconds(0.1);
    EXPECT_FALSE(gateShown());
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(gate->locked());
    EXPECT_EQ(popUpAt(), Vec2(0.0f, ParentAuth::kParkedY));
    EXPECT_EQ(gate->blurSprite->color.a, 0.0f);
    stepSeconds(1.0);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(calls->armed, 0);
}

TEST_F(GateTest, WrongOrdersShakeClearTheButtonsAndKeepTheWords) {
    build();
    // The 41 positions of the shake: five stages of seven, then six.
    std::vector<float> expected;
    const float stages[6][2] = {{0, -150},  {-150, 150}, {-150, 150},
                                {150, -50}, {-50, 50},   {50, 0}};
    for (int s = 0; s < 6; ++s)
        for (int i = 0; i < (s < 5 ? 7 : 6); ++i)
            expected.push_back(stages[s][0] + (stages[s][1] - stages[s][0]) * (i / 6.0f));
    ASSERT_EQ(expected.size(), 41u);

    openAndWait(*first);
    for (int variant = 0; variant < 4; ++variant) {
        if (variant == 2) {  // a right answer between, or the third wrong one shuts the gate
            tapNumbers(challenge());
            stepSeconds(0.6);
            openAndWait(*first);
        }
        const std::vector<int> right = challenge();
        const std::string words = label();
        const int a = right[0], b = right[1], c = right[2];
        const std::vector<int> wrongTaps = std::vector<std::vector<int>>{
            {b, a, c}, {c, b, a}, {a, c, b}, {a, b, outside(right)}}[variant];
        SCOPED_TRACE(wordsOf(wrongTaps, kEnglish));
        tapNumbers(wrongTaps);
        EXPECT_FALSE(gate->passed());
        stepSeconds(0.5 - 1.0 / 60.0);
        ASSERT_EQ(gate->entered().size(), 3u);
        EXPECT_TRUE(lit(wrongTaps[0]));
        stepFrames(1);  // the check, and the shake's first step
        EXPECT_EQ(gate->shakeStage(), 0);
        for (int n = 1; n <= 9; ++n)
            EXPECT_FALSE(lit(n));
        EXPECT_TRUE(gate->entered().empty());
        std::vector<float> xs{popUpAt().x};
        while (gate->locked() && xs.size() < 60) {
            EXPECT_EQ(popUpAt().y, 0.0f);
            stepFrames(1);
            xs.push_back(popUpAt().x);
        }
        // One step a frame; the last one draws 5/6 and places the pop-up home at once.
        ASSERT_EQ(xs.size(), 41u);
        for (std::size_t i = 0; i < 40; ++i)
            EXPECT_NEAR(xs[i], expected[i], 0.01f) << "step " << i;
        EXPECT_EQ(popUpAt(), Vec2(0.0f, 0.0f));
        EXPECT_TRUE(gate->isOpen());
        EXPECT_EQ(label(), words);
        EXPECT_EQ(challenge(), right);
        EXPECT_EQ(first->calls, variant < 2 ? 0 : 1);
    }
    // The same challenge still opens.
    tapNumbers(challenge());
    stepSeconds(0.6);
    EXPECT_EQ(first->calls, 2);
}

TEST_F(GateTest, ASecondTapTakesANumberBack) {
    build();
    openAndWait(*first);
    const std::vector<int> right = challenge();
    tapNumbers({right[0]});
    EXPECT_TRUE(lit(right[0]));
    tapNumbers({right[0]});
    EXPECT_FALSE(lit(right[0]));
    EXPECT_TRUE(gate->entered().empty());
    // Then b, a, c: the order entered is not the challenge's.
    tapNumbers({right[1], right[0], right[2]});
    EXPECT_EQ(gate->entered(), (std::vector<int>{right[1] - 1, right[0] - 1, right[2] - 1}));
    EXPECT_FALSE(gate->passed());
    stepSeconds(0.6);
    EXPECT_GT(gate->shakeStage(), 0);
    ASSERT_TRUE(stepUntil([&] { return !gate->locked(); }));
    EXPECT_EQ(first->calls, 0);
}

TEST_F(GateTest, TapsAndCloseDuringSlideWaitAndShakeChangeNothing) {
    build();
    GameObject& close = *popUp().find(gate_names::kClose);
    auto closeClick = [&] { close.getComponent<Button>()->click(); };

    open(*first);
    stepFrames(10);
    const std::vector<int> right = challenge();
    clickNumber(right[0]);
    closeClick();
    EXPECT_TRUE(gate->entered().empty());
    EXPECT_FALSE(lit(right[0]));
    ASSERT_TRUE(stepUntil([&] { return gate->isOpen() && !gate->locked(); }));
    EXPECT_TRUE(gateShown());  // the close was ignored

    // The wait after a wrong third number.
    tapNumbers({right[1], right[0], right[2]});
    stepFrames(5);
    clickNumber(outside(right));
    closeClick();
    EXPECT_EQ(gate->entered().size(), 3u);
    EXPECT_FALSE(lit(outside(right)));
    // The shake.
    ASSERT_TRUE(stepUntil([&] { return gate->shakeStage() >= 2; }));
    clickNumber(right[0]);
    closeClick();
    EXPECT_TRUE(gate->entered().empty());
    EXPECT_FALSE(lit(right[0]));
    ASSERT_TRUE(stepUntil([&] { return !gate->locked(); }));
    EXPECT_TRUE(gateShown());
    EXPECT_EQ(popUpAt(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(first->calls, 0);
}

TEST_F(GateTest, ASecondRequestWhileOpenOrMovingIsDropped) {
    build();
    open(*first);
    stepFrames(5);
    const std::vector<int> right = challenge();
    const std::string words = label();
    open(*second);  // while sliding in
    ASSERT_TRUE(stepUntil([&] { return gate->isOpen() && !gate->locked(); }));
    open(*second);  // while open
    EXPECT_EQ(challenge(), right);
    EXPECT_EQ(label(), words);
    EXPECT_EQ(gate->requester(), first);
    tapNumbers(right);
    stepSeconds(0.6);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(second->calls, 0);
}

TEST_F(GateTest, CloseSlidesOutWithoutACallbackAndArmsTheCall) {
    build();
    openAndWait(*first);
    tapNumbers({challenge()[0]});
    tap(centreOf(*popUp().find(gate_names::kClose)));
    EXPECT_TRUE(gate->locked());
    EXPECT_EQ(calls->armed, 1);
    // From progress 1 down to 0, then the snap back to the parked place.
    for (int k = 60; k > 0; --k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(popUpAt().y, gate->slideFrom() * (1.0f - k / 60.0f), 0.2f);
        EXPECT_TRUE(gateShown());
        stepFrames(1);
    }
    EXPECT_FALSE(gateShown());
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(gate->locked());
    EXPECT_EQ(popUpAt(), Vec2(0.0f, ParentAuth::kParkedY));
    EXPECT_EQ(gate->blurSprite->color.a, 0.0f);
    EXPECT_EQ(first->calls, 0);

    // The next opening starts afresh: nothing lit, nothing entered.
    openAndWait(*second);
    EXPECT_TRUE(gate->entered().empty());
    for (int n = 1; n <= 9; ++n)
        EXPECT_FALSE(lit(n));
}

// In a window frames come early and late: each motion still takes the time it takes on the fixed
// step, and ends exactly in its place.
TEST_F(GateTest, OnIrregularFramesTheSlidesAndTheShakeKeepTheirDurations) {
    build();
    useIrregularFrames();
    auto lockedFor = [&] {
        const double from = engine().clock().time();
        EXPECT_TRUE(stepUntil([&] { return !gate->locked(); }, 300));
        return engine().clock().time() - from;
    };
    open(*first);
    EXPECT_NEAR(lockedFor(), 1.0, 0.04);
    EXPECT_EQ(popUpAt(), Vec2(0.0f, 0.0f));
    EXPECT_TRUE(gate->isOpen());

    stepSeconds(1.0);
    std::vector<int> wrong = challenge();
    std::reverse(wrong.begin(), wrong.end());
    for (int n : wrong)
        clickNumber(n);
    // Half a second before the answer is checked, then 41 steps of 1/60 s.
    EXPECT_NEAR(lockedFor(), 0.5 + 41.0 / 60.0, 0.05);
    EXPECT_EQ(popUpAt(), Vec2(0.0f, 0.0f));

    tap(centreOf(*popUp().find(gate_names::kClose)));
    EXPECT_NEAR(lockedFor(), 1.0, 0.04);
    EXPECT_FALSE(gateShown());
    EXPECT_EQ(popUpAt(), Vec2(0.0f, ParentAuth::kParkedY));
}

// Random tapping must not wear the gate down: three wrong answers in a row, counted across
// openings, shut it for a minute of game time; a right answer starts the count afresh.
TEST_F(GateTest, ThreeWrongAnswersInARowShutTheGateForAMinute) {
    build();
    auto answerWrong = [&] {
        const std::vector<int> right = challenge();
        tapNumbers({right[1], right[0], right[2]});
        stepSeconds(0.5);
    };
    auto waitOpen = [&] { return stepUntil([&] { return gate->isOpen() && !gate->locked(); }); };

    // Two wrong, a right one: the count starts again.
    openAndWait(*first);
    answerWrong();
    ASSERT_TRUE(waitOpen());
    answerWrong();
    ASSERT_TRUE(waitOpen());
    EXPECT_EQ(gate->wrongAnswersInARow(), 2);
    tapNumbers(challenge());
    stepSeconds(0.6);
    EXPECT_EQ(first->calls, 1);
    EXPECT_EQ(gate->wrongAnswersInARow(), 0);

    // Two wrong, closed and opened again, one more wrong: shut, and it slides away.
    openAndWait(*first);
    answerWrong();
    ASSERT_TRUE(waitOpen());
    answerWrong();
    ASSERT_TRUE(waitOpen());
    tap(centreOf(*popUp().find(gate_names::kClose)));
    ASSERT_TRUE(stepUntil([&] { return !gateShown(); }));
    EXPECT_FALSE(gate->isShut());
    const int armed = calls->armed;
    openAndWait(*second);
    logs().clear();
    answerWrong();
    EXPECT_TRUE(gate->isShut());
    EXPECT_EQ(logs().count("3 wrong answers in a row, shut for 60 s"), 1);
    EXPECT_EQ(calls->armed, armed + 1);
    ASSERT_TRUE(stepUntil([&] { return !gateShown(); }, 90));
    EXPECT_FALSE(gate->isOpen());
    EXPECT_FALSE(gate->locked());
    EXPECT_EQ(popUpAt(), Vec2(0.0f, ParentAuth::kParkedY));

    // Shut: openings are dropped until the minute is over.
    stepSeconds(58.0);
    open(*first);
    stepFrames(2);
    EXPECT_FALSE(gateShown());
    EXPECT_EQ(gate->requester(), second);
    stepSeconds(1.0);
    EXPECT_FALSE(gate->isShut());
    openAndWait(*first);
    EXPECT_EQ(gate->wrongAnswersInARow(), 0);
    tapNumbers(challenge());
    stepSeconds(0.6);
    EXPECT_EQ(first->calls, 2);
    EXPECT_EQ(second->calls, 0);
}

// Every further shut without a right answer lasts twice as long, up to an hour; a right
// answer brings the next one back to a minute.
TEST_F(GateTest, FurtherShutsDoubleUpToAnHourUntilARightAnswer) {
    build();
    auto shutByWrongAnswers = [&] {
        for (int wrong = 0; wrong < ParentAuth::kWrongAnswersToShut; ++wrong) {
            if (wrong == 0)
                openAndWait(*first);
            else
                ASSERT_TRUE(stepUntil([&] { return gate->isOpen() && !gate->locked(); }));
            const std::vector<int> right = challenge();
            tapNumbers({right[1], right[0], right[2]});
            stepSeconds(0.5);
        }
        ASSERT_TRUE(gate->isShut());
        ASSERT_TRUE(stepUntil([&] { return !gateShown(); }, 90));
    };
    auto waitOutTheShut = [&] {
        while (gate->isShut())
            stepSeconds(1.0);
    };

    for (int shut : {60, 120, 240, 480, 960, 1920, 3600, 3600}) {
        SCOPED_TRACE(shut);
        logs().clear();
        shutByWrongAnswers();
        const double slidOut = engine().clock().time();
        EXPECT_EQ(logs().count("wrong answers in a row, shut for " + std::to_string(shut) + " s"),
                  1);
        waitOutTheShut();
        // Shut from the third wrong answer; the slide-out took about a second of it.
        EXPECT_NEAR(engine().clock().time() - slidOut, shut - 1.0, 1.1);
    }
    openAndWait(*first);
    tapNumbers(challenge());
    stepSeconds(0.6);
    EXPECT_EQ(first->calls, 1);
    logs().clear();
    shutByWrongAnswers();
    EXPECT_EQ(logs().count("shut for 60 s"), 1);
}

// No one finds three buttons within half a second: the right numbers tapped that soon after the
// gate takes taps (after the slide-in, or after a shake) are wrong.
TEST_F(GateTest, ARightAnswerTappedFasterThanAnyoneCouldIsWrong) {
    build();
    openAndWait(*first);
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        logs().clear();
        for (int n : challenge())
            tap(centreOf(numberButton(n)));
        EXPECT_FALSE(gate->passed());
        stepSeconds(0.6);
        EXPECT_EQ(logs().count("Parental gate: wrong answer (too fast), " +
                               std::to_string(attempt + 1) + " in a row"),
                  1);
        EXPECT_GT(gate->shakeStage(), 0);
        ASSERT_TRUE(stepUntil([&] { return !gate->locked(); }));
        EXPECT_EQ(first->calls, 0);
    }
    tapNumbers(challenge());
    stepSeconds(0.6);
    EXPECT_EQ(first->calls, 1);
}

// A tap on the dimmed screen beside the pop-up is a wrong answer while the gate waits for
// taps, and changes nothing while it moves.
TEST_F(GateTest, ATapBesideThePopUpIsAWrongAnswer) {
    build();
    const Vec2 beside{30.0f, 30.0f};
    open(*first);
    stepFrames(10);
    tap(beside);  // sliding in
    ASSERT_TRUE(stepUntil([&] { return gate->isOpen() && !gate->locked(); }));
    EXPECT_EQ(gate->wrongAnswersInARow(), 0);

    const std::vector<int> right = challenge();
    tapNumbers({right[0]});
    logs().clear();
    tap(beside);
    EXPECT_EQ(logs().count("Parental gate: wrong answer (tap beside the numbers), 1 in a row"), 1);
    EXPECT_TRUE(gate->entered().empty());
    EXPECT_FALSE(lit(right[0]));
    stepFrames(3);
    EXPECT_TRUE(gate->locked());
    tap(beside);  // during the shake
    ASSERT_TRUE(stepUntil([&] { return !gate->locked(); }));
    EXPECT_EQ(gate->wrongAnswersInARow(), 1);
    EXPECT_EQ(popUpAt(), Vec2(0.0f, 0.0f));
    EXPECT_EQ(challenge(), right);

    for (int more = 1; more < ParentAuth::kWrongAnswersToShut; ++more) {
        tap(beside);
        ASSERT_TRUE(stepUntil([&] { return !gate->locked(); }, 90));
    }
    EXPECT_TRUE(gate->isShut());
    EXPECT_FALSE(gateShown());
    EXPECT_EQ(first->calls, 0);
}

TEST_F(GateTest, WithoutTheSpokenRequestOnlyTheSoundEffectPlays) {
    build();
    open(*first, false);
    EXPECT_FALSE(gate->audioSource->isPlaying());
    EXPECT_TRUE(gate->sfxAudioSource->isPlaying());
}

TEST_F(GateTest, ARequesterWithoutTheInterfaceIsClosedOnWithoutACall) {
    build();
    openAndWait(*bystander);
    tapNumbers(challenge());
    stepSeconds(0.6);
    EXPECT_FALSE(gateShown());
    EXPECT_FALSE(gate->locked());
    // The gate takes the next request as usual.
    openAndWait(*first);
    tapNumbers(challenge());
    stepSeconds(0.6);
    EXPECT_EQ(first->calls, 1);
}

TEST_F(GateTest, GermanWordsInstructionAndHeading) {
    build(2);
    open(*first);
    EXPECT_EQ(label(), wordsOf(challenge(), kGerman));
    Text* instruction = popUp().find(gate_names::kInstruction)->getComponent<Text>();
    EXPECT_EQ(instruction->text, "Tippen Sie die Zahlen in dieser Reihenfolge an:");
    Image* heading = popUp().child(1)->getComponent<Image>();
    ASSERT_NE(heading->sprite, nullptr);
    EXPECT_NE(heading->sprite->file().string().find("/de/"), std::string::npos);
    EXPECT_EQ(heading->gameObject().sizeDelta(), heading->sprite->size());

    // Every translation reloads the heading, whichever labels it was for.
    settings().setInt("Language", 1);
    CentralControl::Instance(engine())->updateTranslation({});
    settleAssets();
    EXPECT_NE(heading->sprite->file().string().find("/fr/"), std::string::npos);
}

TEST_F(GateTest, WithoutATableTheWordsAreLeftOutAndTheGateStillWorks) {
    build();
    Image* heading = popUp().child(1)->getComponent<Image>();
    Sprite before = heading->sprite;
    CommonUsed::setLanguageOverride(engine(), "xx");
    logs().clear();
    open(*first);
    EXPECT_EQ(label(), ", , ");
    EXPECT_EQ(logs().count(": File not found"), 3);
    CentralControl::Instance(engine())->UpdateCentralTranslation();
    settleAssets();
    EXPECT_EQ(heading->sprite, before);  // no title in that language: kept, not logged

    ASSERT_TRUE(stepUntil([&] { return gate->isOpen() && !gate->locked(); }));
    tapNumbers(challenge());
    stepSeconds(0.6);
    EXPECT_EQ(first->calls, 1);
}

TEST_F(GateTest, GetTranslateReadsTheTableAndLogsAMissingKey) {
    build(3);
    EXPECT_EQ(gate->GetTranslate("7"), "Siete");
    logs().clear();
    EXPECT_EQ(gate->GetTranslate("NoSuchKey"), std::nullopt);
    EXPECT_TRUE(logs().contains("Missing key"));
}

}  // namespace
}  // namespace bw
