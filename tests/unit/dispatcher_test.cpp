/*
 * Drives the engine's dispatcher and identity exchange through a Rig with a manual clock. Incoming
 * data sets are sorted: whole blocks are stored and reported at once, while single parameter
 * changes are queued and applied on the next tick without being echoed. Damaged data sets, those
 * with another model byte and requests are ignored. The identity tests cover the reply that sets
 * the device id and asks for the setup and part 17, and repeat requests with growing pauses until
 * the engine gives up after about ten seconds. They also cover lost or slow replies, a closed
 * output, and a part count that is either learnt or set.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/support/rig.h"

namespace quillon {
namespace {

using test::Rig;

// Builds a DT1 with device byte 0x10 and dataBytes copies of fill, at an address given as four
// numbers; the framing is left to frameDT1.
Message dt1(std::initializer_list<int> address, std::size_t dataBytes, Byte fill = 0x01) {
  const auto a = address.begin();
  return frameDT1(makeSyxHeader(0x10), *Address::of(a[0], a[1], a[2], a[3]),
                  std::vector<Byte>(dataBytes, fill));
}

TEST(Dispatcher, SortsBlocksFromParameterChanges) {
  struct Case {
    const char* what;
    Message message;
    bool block;
  };
  // Whether a data set is a whole block depends on where it lands and how long it is. An MFX block
  // needs all 145 bytes, and one byte fewer is a parameter change. Reverb needs 83 bytes and
  // chorus 52. Ten bytes at an ordinary tone address count as a block and seven do not, but 9 or
  // 13 at tone offset 39 do not. Anything sent to user memory counts as a block, even a single
  // byte.
  const Case cases[] = {
      {"MFX block of the temporary patch", dt1({0x1F, 0, 0x02, 0}, 145), true},
      {"one byte short of an MFX block", dt1({0x1F, 0, 0x02, 0}, 144), false},
      {"reverb of the performance", dt1({0x10, 0, 0x06, 0}, 83), true},
      {"52 bytes at the reverb", dt1({0x10, 0, 0x06, 0}, 52), false},
      {"chorus", dt1({0x1F, 0, 0x04, 0}, 52), true},
      {"system EQ", dt1({0x02, 0, 0x02, 0}, 17), true},
      {"one EQ byte", dt1({0x02, 0, 0x02, 0x05}, 1), false},
      {"wave settings, 9 bytes", dt1({0x1F, 0, 0x20, 39}, 9), false},
      {"wave settings, 13 bytes", dt1({0x1F, 0, 0x20, 39}, 13), false},
      {"10 bytes at an ordinary address", dt1({0x1F, 0, 0x20, 0}, 10), true},
      {"7 bytes", dt1({0x1F, 0, 0x20, 0}, 7), false},
      {"a user rhythm tone", dt1({0x40, 0x21, 0x10, 0}, 193), true},
      {"a single byte to user memory", dt1({0x30, 0x00, 0x00, 0x00}, 1), true},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.engine.dispatcher.Dispatch(c.message);
    // A block leaves the parameter queue empty and sets a receive status; a parameter change is
    // queued and sets no status.
    EXPECT_EQ(rig.session.ParamQueue.size(), c.block ? 0u : 1u) << c.what;
    EXPECT_EQ(rig.session.ReceiveStatus.empty(), !c.block) << c.what;
  }
  Rig rig;
  // Fills a user rhythm tone with 0x33. It lands in rhythm index 2, which the status shows as
  // Rhythm 3, and its rhythm tone 64 is reported as key 85.
  rig.engine.dispatcher.Dispatch(dt1({0x40, 0x21, 0x10, 0}, 193, 0x33));
  EXPECT_EQ(rig.session.ReceiveStatus, " Rhythm: 3 T-Key: 85 Received");
  EXPECT_EQ(
      readBlock(rig.session.images, {ItemKind::kUserRhythm, 2, BlockId::kRhythmTone, 64}, 0, 1)[0],
      0x33);
}

TEST(Dispatcher, QueuedChangesAreAppliedOnTheNextTickAndNotSentBack) {
  Rig rig;
  // Two single-byte changes, at offset 14 of patch 32's common and of patch 1's common. Both stay
  // queued until the clock moves.
  rig.engine.dispatcher.onModuleInput(dt1({0x1F, 0, 0, 0x0E}, 1, 0x05));
  rig.engine.dispatcher.onModuleInput(dt1({0x11, 0x20, 0, 0x0E}, 1, 0x06));
  EXPECT_EQ(rig.session.XV_Buffer.bytes()[66'156 + 14], 0);
  rig.clock.advance(std::chrono::milliseconds(1));
  EXPECT_EQ(rig.session.XV_Buffer.bytes()[66'156 + 14], 0x05);
  // Part 2's patch, not its rhythm set.
  EXPECT_EQ(rig.session.XV_Buffer.bytes()[2'028 + 2'004 + 14], 0x06);
  EXPECT_TRUE(rig.session.ParamQueue.empty());
  EXPECT_FALSE(rig.session.edit.Populating);
  // The last applied change is shown as its address, value and checksum: 0x11 + 0x20 + 0x0E + 0x06
  // = 69, and 128 - 69 = 59 = 0x3B.
  EXPECT_EQ(rig.views.last(StatusTarget::kSentLabel), " Syx: 11,20,0,E,6,3B,F7,");
  // Applying a change received from the module sends nothing back to it.
  EXPECT_TRUE(rig.tap.sent.empty());
}

TEST(Dispatcher, IgnoresWhatIsNotADataSetOfThisModule) {
  Rig rig;
  // Three messages to be ignored: one with the checksum byte flipped, one whose byte 4 differs
  // from the model byte, and an RQ1 in place of a DT1.
  Message damaged = dt1({0x1F, 0, 0x04, 0}, 52);
  damaged[damaged.size() - 2] ^= 1;
  Message otherModel = dt1({0x1F, 0, 0x04, 0}, 52);
  otherModel[4] = 0x6A;
  const Message rq1 = frameRQ1(makeSyxHeader(0x10), Address{{0x1F, 0, 0, 0}}, sizeField(79));
  for (const Message& m : {damaged, otherModel, rq1}) rig.engine.dispatcher.onModuleInput(m);
  rig.run();
  const auto bytes = rig.session.XV_Buffer.bytes();
  // The buffer stays all zero, and the latest status line names the damaged message by its
  // address.
  EXPECT_TRUE(std::all_of(bytes.begin(), bytes.end(), [](Byte b) { return b == 0; }));
  EXPECT_EQ(rig.views.last(StatusTarget::kStatus), " Damaged message ignored: 1F 00 04 00");
}

TEST(Identity, TheReplySetsTheDeviceIdAndAsksForTheSetup) {
  Rig rig;
  // Test() sends an identity request. Until a reply arrives, the connection shows OFF-LINE.
  rig.engine.identity.Test();
  EXPECT_EQ(rig.views.last(StatusTarget::kConnection), "OFF-LINE");
  // An identity reply with device byte 0x11 and byte 0x41 after the 06 02. The caption shows Dev.
  // ID 18 (0x11 + 1), and the session uses 0x11 for the requests that follow.
  rig.engine.dispatcher.onModuleInput(
      *parseHexBytes("F0 7E 11 06 02 41 10 01 00 00 00 01 00 00 F7"));
  EXPECT_EQ(rig.views.last(StatusTarget::kConnection), "ON-LINE");
  EXPECT_EQ(rig.engine.identity.caption(),
            "MIDI OK - Roland XV-5050, Soft Ver.01.00 *** Dev. ID: 18");
  EXPECT_EQ(rig.session.deviceId(), 0x11);
  // Three messages are sent: the identity request, the setup request, and the probe of part 17's
  // patch common.
  ASSERT_EQ(rig.session.SentLog.size(), 3u);
  // An RQ1 of 0x0F bytes at 01 00 00 00. The setup decodes up to offset 0x0E, so this covers all
  // 15 bytes. Its checksum is 128 - (1 + 0x0F) = 112 = 0x70.
  EXPECT_EQ(hexBytes(rig.session.SentLog[1]), "F0 41 11 00 10 11 01 00 00 00 00 00 00 0F 70 F7");
  // Then part 17's patch common, which only a 32-part module has.
  EXPECT_EQ(hexBytes(rig.session.SentLog[2]), "F0 41 11 00 10 11 15 00 00 00 00 00 00 4F 1C F7");

  // A reply with 0x43 in place of 0x41 still sets the device id from byte 2 and counts as online.
  // Its caption stops after the prefix.
  Rig other;
  other.engine.dispatcher.onModuleInput(
      *parseHexBytes("F0 7E 10 06 02 43 10 01 00 00 00 01 00 00 F7"));
  EXPECT_EQ(other.engine.identity.caption(), "MIDI OK - ");
  EXPECT_EQ(other.session.deviceId(), 0x10);
  EXPECT_TRUE(other.engine.identity.online());
}

TEST(Identity, ThePartCountIsLearntFromPart17OrSet) {
  struct Case {
    int moduleParts;
    int setting;  // 0: learn
    int expected;
  };
  // A setting of 0 learns the count from the module, and any other setting wins over it. The
  // session starts with the opposite count, so that a change can be seen.
  for (const Case& c : {Case{16, 0, 16}, Case{32, 0, 32}, Case{32, 16, 16}, Case{16, 32, 32}}) {
    Rig rig(LinkModel::din());
    rig.module.setPartCount(c.moduleParts);
    rig.session.setPartCount(c.moduleParts == 16 ? 32 : 16);  // the opposite, to see it change
    rig.engine.identity.setPartCountSetting(c.setting);
    rig.engine.identity.Test();
    ASSERT_TRUE(rig.run());
    EXPECT_TRUE(rig.engine.identity.online());
    EXPECT_EQ(rig.session.partCount(), c.expected) << c.moduleParts << " " << c.setting;
    // The latest PartCount window action must carry the resulting count.
    const auto told = std::find_if(
        rig.views.actions.rbegin(), rig.views.actions.rend(),
        [](const WindowAction& a) { return std::holds_alternative<action::PartCount>(a); });
    ASSERT_NE(told, rig.views.actions.rend());
    EXPECT_EQ(std::get<action::PartCount>(*told).parts, c.expected);
    // A silent part 17 is no failure: nothing says "No answer".
    EXPECT_EQ(rig.views.last(StatusTarget::kStatus).find("No answer"), std::string::npos);
  }
}

bool isIdentityRequest(const Message& m) {
  return m == identityRequest();
}

// Matches an RQ1 whose address is that of the setup request; used to count setup requests.
bool isSetupRequest(const Message& m) {
  const Parsed p = parseExclusive(m);
  return p.message && p.message->command == kCommandRQ1 &&
         p.message->address == systemRequest(BlockId::kSetup).address;
}

// The times at which identity requests left after the first `seen` messages, watched in 10 ms
// steps of virtual time (a request already sent counts at the time of the first step).
std::vector<Micros> identityRequestTimes(Rig& rig, Micros span, std::size_t seen = 0) {
  // Each step first collects requests that have already left, then advances 10 ms. A request
  // therefore counts at the time of the step that first sees it.
  std::vector<Micros> times;
  for (Micros t{0}; t < span; t += 10ms) {
    for (; seen < rig.tap.sent.size(); ++seen) {
      if (isIdentityRequest(rig.tap.sent[seen])) times.push_back(rig.clock.now());
    }
    rig.clock.advance(10ms);
  }
  return times;
}

TEST(Identity, AModuleThatIsSilentIsAskedAgainWithGrowingPausesForAboutTenSeconds) {
  Rig rig;
  rig.link.setPowered(false);
  rig.engine.identity.Test();
  const auto before = identityRequestTimes(rig, 9'500ms);
  // Before 9.5 s the engine has not given up. Watching another 60 s from the messages seen so far
  // shows that it has given up and sends no more requests.
  EXPECT_FALSE(rig.engine.identity.gaveUp()) << "gave up before about 10 s";
  const auto after = identityRequestTimes(rig, 60s, rig.tap.sent.size());
  EXPECT_TRUE(rig.engine.identity.gaveUp());
  EXPECT_TRUE(after.empty()) << "asked again after giving up";
  // The first request left at once; the next ones with growing pauses.
  ASSERT_GE(before.size(), 3u);
  EXPECT_EQ(before.front(), 0s);
  EXPECT_LE(before[1], 1s) << "the first asking again waits too long";
  Micros pause{0};
  for (std::size_t i = 1; i < before.size(); ++i) {
    EXPECT_GT(before[i] - before[i - 1], pause) << "pause " << i << " does not grow";
    pause = before[i] - before[i - 1];
  }
  // The last request must leave by 9 s, so that its answer still has time to arrive.
  EXPECT_LE(before.back(), 9s) << "the last request leaves no time for its answer";
  EXPECT_EQ(rig.views.last(StatusTarget::kConnection), "OFF-LINE");
  EXPECT_NE(rig.views.last(StatusTarget::kStatus).find("No answer from the module"),
            std::string::npos);

  // The module is switched on later: a new Test() asks afresh, and its answer counts.
  rig.link.setPowered(true);
  // A new Test() clears the given-up state and asks again, and the powered module's answer now
  // brings the engine online.
  rig.engine.identity.Test();
  EXPECT_FALSE(rig.engine.identity.gaveUp());
  ASSERT_TRUE(rig.run());
  EXPECT_TRUE(rig.engine.identity.online());
}

TEST(Identity, LostRepliesAreMadeGoodByAskingAgainAndOnlyTheFirstReplyCounts) {
  struct Case {
    const char* what;
    int lostReplies;
    Micros latency;
  };
  const Case cases[] = {
      {"the first two replies lost", 2, 0ms},
      // Slower than the first pause: the first request's reply crosses the second request,
      // whose own reply must not ask for the setup again nor end what the first one started.
      {"a reply slower than the first pause", 0, 800ms},
  };
  for (const Case& c : cases) {
    LinkModel model;
    model.replyLatency = c.latency;
    Rig rig(model);
    int lost = c.lostReplies;
    // Drops identity replies, recognised by byte 1 being 0x7E, while lost is positive; every other
    // answer passes.
    rig.link.setFault([&](std::span<const Byte> answer) {
      if (answer.size() > 1 && answer[1] == 0x7E && lost > 0) {
        --lost;
        return ModuleServer::Fault::kDrop;
      }
      return ModuleServer::Fault::kNone;
    });
    rig.engine.identity.Test();
    const auto times = identityRequestTimes(rig, 30s);
    EXPECT_TRUE(rig.engine.identity.online()) << c.what;
    EXPECT_EQ(rig.views.last(StatusTarget::kConnection), "ON-LINE") << c.what;
    EXPECT_FALSE(rig.engine.identity.gaveUp()) << c.what;
    // One request for each lost reply plus the one answered, and one more when the latency exceeds
    // 500 ms. So 2 lost replies give 3 requests, and an 800 ms reply with none lost gives 2.
    EXPECT_EQ(times.size(), static_cast<std::size_t>(c.lostReplies) + 1 + (c.latency > 500ms))
        << c.what;
    // Exactly one setup request is sent, however many replies arrive.
    EXPECT_EQ(std::count_if(rig.tap.sent.begin(), rig.tap.sent.end(), isSetupRequest), 1) << c.what;
  }
}

TEST(Identity, AClosedOutputIsNotAskedAgain) {
  Rig rig;
  std::vector<std::string> errors;
  // Errors from sending on the closed tap reach this handler.
  rig.tap.setErrorHandler([&](std::string_view e) { errors.emplace_back(e); });
  rig.tap.close();
  rig.engine.identity.Test();
  ASSERT_TRUE(rig.run());
  EXPECT_EQ(errors.size(), 1u) << "one request, one error";
  EXPECT_EQ(rig.views.last(StatusTarget::kConnection), "OFF-LINE");
}

TEST(Identity, ASilentPart17IsAskedOnceMoreEachTimeWithTheProbesOwnShortTimeOut) {
  // A module answers part 17 only when it has 32 parts: one lost answer must not make it look
  // like a 16-part one, and a 16-part module is not kept waiting for the long answer time-out.
  struct Case {
    int lostAnswers;
    int expected;
  };
  for (const Case c : {Case{0, 16}, Case{1, 32}}) {
    // Uses a DIN link and a 1500 ms answer time-out, yet the part count must be known before 1200
    // ms. The part 17 probe therefore has to use a shorter wait of its own.
    Rig rig(LinkModel::din(), ExchangeSettings{.answerTimeout = 1500ms});
    rig.module.setPartCount(c.expected);
    int lost = c.lostAnswers;
    rig.link.setFault([&](std::span<const Byte> answer) {
      // Drops DT1 answers whose first address byte is 0x15, part 17's patch common, while lost is
      // positive.
      const bool part17 = answer.size() > 6 && answer[5] == kCommandDT1 && answer[6] == 0x15;
      if (part17 && lost > 0) {
        --lost;
        return ModuleServer::Fault::kDrop;
      }
      return ModuleServer::Fault::kNone;
    });
    rig.engine.identity.Test();
    std::optional<Micros> told;
    for (int step = 0; step < 300 && !told; ++step) {
      rig.clock.advance(10ms);
      for (const WindowAction& a : rig.views.actions) {
        if (std::holds_alternative<action::PartCount>(a)) told = rig.clock.now();
      }
    }
    ASSERT_TRUE(told.has_value()) << c.expected;
    EXPECT_EQ(rig.session.partCount(), c.expected);
    EXPECT_LT(*told, 1200ms) << "the probe waited for the long answer time-out";
    const auto asked = std::count_if(
        rig.tap.sent.begin(), rig.tap.sent.end(),
        [](const Message& m) { return m.size() > 6 && m[5] == kCommandRQ1 && m[6] == 0x15; });
    // Part 17 is asked exactly twice in both cases. A 16-part module never answers, and a 32-part
    // one answers the second request after the first answer is lost.
    EXPECT_EQ(asked, 2) << c.expected;
  }
}

TEST(Identity, ShortMessagesShowOnTheKeyboardMonitor) {
  Rig rig;
  // 0x92 is a note-on with low nibble 2, shown as channel 3 with note 60 named C4. 0xB0 is a
  // control change, here controller 7 with value 127.
  rig.engine.dispatcher.onModuleInput(Message{0x92, 60, 100});
  EXPECT_EQ(rig.views.last(StatusTarget::kKeyboard), "KBD Ch:3:C4");
  rig.engine.dispatcher.onModuleInput(Message{0xB0, 7, 127});
  EXPECT_EQ(rig.views.last(StatusTarget::kKeyboard), "CNT: 7:127");
  // noteName is zero-based and runs past the MIDI range to 131, which reads B9.
  EXPECT_EQ(noteName(0), "C-1");
  EXPECT_EQ(noteName(127), "G9");
  EXPECT_EQ(noteName(131), "B9");
}

}  // namespace
}  // namespace quillon
