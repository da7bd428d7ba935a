/*
 * Checks the gate that asks for a sum, and for a ticked box when terms are asked, before it
 * reports passed or failed. The numbers come from the shared random generator, so
 * presentSevenPlusFive searches for a seed that yields 7+5 and the tests can tap known digits.
 * Results and closes are recorded in the fixture, and time is advanced by hand to check both what
 * the gate answers and when. A gate that is still waiting at the end of a case has to be closed by
 * hand.
 */
#include "smudge/controls/ParentalControlDialog.h"

#include "display/TextField.h"
#include "kestrel/dialogs/IDialogService.h"
#include "motion/Random.h"
#include "smudge/views/ViewsFixture.h"

#include <cmath>
#include <set>

namespace smudge::testing {
namespace {

class ParentalControlDialogTest : public ViewsFixture {
public:
    // A gate asking 7+5=, presented as the share flow presents it.
    std::shared_ptr<ParentalControlDialog> presentSevenPlusFive(bool termsAsked = true) {
        // Being static, the seed found by the first search is kept for later calls, which seed
        // with it again and get 7 and 5 at the first try.
        static std::uint64_t sevenPlusFive = 1;  // the first seed that asks it, once found
        std::shared_ptr<ParentalControlDialog> gate;
        for (;; ++sevenPlusFive) {
            motion::Random::seed(sevenPlusFive);
            gate = std::make_shared<ParentalControlDialog>(Caption, termsAsked);
            if (gate->firstNumber() == 7 && gate->secondNumber() == 5) break;
            // A gate with other numbers was never presented, so it is disposed here and not left
            // to the dialog service.
            gate->dispose();
        }
        gate->onResult().subscribe([this](bool passed, const std::optional<std::string>&) {
            results.push_back(passed ? "passed" : "failed");
        });
        gate->onClose().subscribe([this] { ++closes; });
        kestrel::Kestrel::locator()->GetService<kestrel::IDialogService>()->presentDialog(gate, 0x000000, 0.4,
                                                                                          true, 0.6, true);
        advance(0.3);
        return gate;
    }
    void press(ParentalControlDialog& gate, const std::string& child) {
        tap(*gate.view()->getChildByName(child));
        // Each press lets 0.025 s go by, which the timing in the first test takes into account.
        advance(0.025);
    }
    std::string resultText(ParentalControlDialog& gate) {
        return gate.view()->getChildByNameAs<display::TextField>("resultTxt")->text();
    }

    static constexpr const char* Caption = "Para probar la puerta, resuelve la suma.";
    std::vector<std::string> results;
    int closes = 0;
};

TEST_F(ParentalControlDialogTest, TheSumAndTheTickPassTheGate) {
    struct Case {
        const char* what;
        std::vector<std::string> taps;  // digits by number, "tick" for the box
        double wait;                    // seconds after the last tap before the result is due
        std::string result;             // "" when the gate waits
        std::string text;
        bool dimmed;
    };
    // The typed number is weighed against 12 after each digit: 2 is below it and waits, 13 and 20
    // are past it and fail, and 012 counts as 12. Reaching 12 without the tick dims the digits and
    // waits for the box, and they stay dimmed once it is ticked. An even number of ticks leaves
    // the box empty.
    const std::vector<Case> cases{
        {"tick, then 1 2", {"tick", "1", "2"}, 0.5, "passed", "7+5=12", false},
        {"1 3 is past the sum", {"1", "3"}, 0.8, "failed", "7+5=13", false},
        {"2 waits", {"2"}, 0, "", "7+5=2", false},
        {"2 then any digit is past it", {"2", "0"}, 0.8, "failed", "7+5=20", false},
        {"a leading 0 counts for nothing", {"tick", "0", "1", "2"}, 0.5, "passed", "7+5=012", false},
        {"right without the tick waits, dimmed", {"1", "2"}, 0, "", "7+5=12", true},
        {"right, then the tick", {"1", "2", "tick"}, 0.3, "passed", "7+5=12", true},
        {"ticked and unticked before answering", {"tick", "tick", "1", "2"}, 0, "", "7+5=12", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        results.clear();
        closes = 0;
        auto gate = presentSevenPlusFive();
        for (const auto& t : c.taps) press(*gate, t == "tick" ? "policyCheck" : "btnCP_" + t);
        EXPECT_EQ(resultText(*gate), c.text);
        EXPECT_EQ(gate->view()->getChildByName("btnCP_3")->alpha(), c.dimmed ? 0.5 : 1.0);
        if (c.result.empty()) {
            // Longer than the longest delay in the table, 0.8 s, so a late answer would be seen.
            advance(2);
            EXPECT_TRUE(results.empty());
            EXPECT_EQ(closes, 0);
            if (c.dimmed) {
                press(*gate, "btnCP_9");  // dimmed digits take no more taps
                EXPECT_EQ(resultText(*gate), c.text);
            }
            gate->onClose().dispatch();
            advance(0.3);
            continue;
        }
        // With the 0.025 s of the last press, this stops 0.05 s before the result is due and the
        // next step ends 0.05 s after it: for a wait of 0.5 the checks fall at 0.45 and 0.55.
        advance(c.wait - 0.075);
        EXPECT_TRUE(results.empty()) << "not before its time";
        advance(0.1);
        EXPECT_EQ(results, std::vector<std::string>{c.result});
        EXPECT_EQ(closes, 1);
        advance(0.3);
    }
}

TEST_F(ParentalControlDialogTest, TheTwoNumbersAreDifferentWholeNumbersFromFiveToNine) {
    // A fixed seed gives the same 300 draws on each run, so the count of values at the end cannot
    // vary by luck.
    motion::Random::seed(42);
    std::set<double> seen;
    for (int i = 0; i < 300; ++i) {
        ParentalControlDialog gate(Caption);
        EXPECT_NE(gate.firstNumber(), gate.secondNumber());
        for (double n : {gate.firstNumber(), gate.secondNumber()}) {
            EXPECT_EQ(n, std::round(n));
            EXPECT_GE(n, 5);
            EXPECT_LE(n, 9);
            seen.insert(n);
        }
        gate.dispose();
    }
    // Whole numbers from 5 to 9 allow five values, so a count of five means that each turned up,
    // both ends included.
    EXPECT_EQ(seen.size(), 5u);
}

TEST_F(ParentalControlDialogTest, ACaptionSaysWhatTheGateGuardsAndWithoutTermsTheSumAlonePasses) {
    for (bool termsAsked : {true, false}) {
        SCOPED_TRACE(termsAsked ? "terms asked" : "no terms");
        results.clear();
        auto gate = presentSevenPlusFive(termsAsked);
        EXPECT_EQ(gate->view()->getChildByNameAs<display::TextField>("captionTxt")->text(), Caption);
        EXPECT_EQ(gate->view()->getChildByName("policyCheck") != nullptr, termsAsked);
        EXPECT_EQ(gate->view()->getChildByName("policyButton") != nullptr, termsAsked);
        press(*gate, "btnCP_1");
        press(*gate, "btnCP_2");
        // Past the 0.5 s that a right answer takes, so an empty list means that the gate is
        // waiting for the tick.
        advance(0.6);
        EXPECT_EQ(results, termsAsked ? std::vector<std::string>{} : std::vector<std::string>{"passed"});
        // Without terms the gate has already passed and closed; the other one is still open and
        // would stay on the stage for the next round.
        if (termsAsked) gate->onClose().dispatch();
        advance(0.3);
    }
}

TEST_F(ParentalControlDialogTest, ThePolicyButtonAsksAtEveryTap) {
    auto gate = presentSevenPlusFive();
    int asked = 0;
    gate->openPolicyRequested.subscribe([&asked] { ++asked; });
    press(*gate, "policyButton");
    press(*gate, "policyButton");
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(results.empty());
    gate->onClose().dispatch();
}

}  // namespace
}  // namespace smudge::testing
