// netloom-cli bridge against the virtual module and a real Mosquitto: what a subscriber sees,
// the metrics endpoint, commands, credentials, TLS, and the bridge's death.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "cli/bridge_service.h"
#include "cli/cli.h"
#include "support/background_program.h"
#include "support/edited_network.h"
#include "support/mosquitto_broker.h"
#include "support/mqtt_subscriber.h"
#include "support/ser2net_server.h"
#include "support/virtual_module_fixture.h"
#include "support/wait_for.h"

namespace netloom::cli {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using testsupport::MqttSubscriber;
using testsupport::PublishMqtt;

constexpr char kSite[] = "lab";
const std::string kBase = "netloom/lab/";

// A period clock that stands still until the test moves it on.
class ManualClock final : public link::Clock {
 public:
  void Pause(std::uint32_t) override {}
  std::chrono::steady_clock::time_point Now() const override {
    return start_ + std::chrono::milliseconds(offset_.load());
  }
  void Advance(std::chrono::milliseconds by) { offset_ += by.count(); }

 private:
  const std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
  std::atomic<long long> offset_{0};
};

// The body of GET `path` from 127.0.0.1:`port` ("" when nothing answered).
std::string HttpGet(std::uint16_t port, const std::string& path) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  const timeval bound{10, 0};
  ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &bound, sizeof bound);
  std::string response;
  if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0) {
    const std::string request =
        "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n";
    if (::write(fd, request.data(), request.size()) == static_cast<ssize_t>(request.size())) {
      char buffer[4096];
      for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) response.append(buffer, n);
    }
  }
  ::close(fd);
  const auto body = response.find("\r\n\r\n");
  return body == std::string::npos ? "" : response.substr(body + 4);
}

// The value of the sample `sample` (name and labels as written) in a metrics text.
std::string Sample(const std::string& text, const std::string& sample) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(sample + " ", 0) == 0) return line.substr(sample.size() + 1);
  }
  return "(none)";
}

class BridgeTest : public testsupport::VirtualModuleTest {
 protected:
  ~BridgeTest() override {
    if (!bridge_.joinable()) return;
    ADD_FAILURE() << "the test did not stop the bridge";
    StopBridge();
  }

  // Runs the bridge on the module's port in the background with the test's clocks.
  void StartBridge(std::vector<std::string> args) {
    args.insert(args.begin(), {"--port", sim_.LinkPath(), "--site", kSite});
    status_ = -1;
    bridge_ = std::thread([this, args] {
      CommandIo io{out_, err_, false};
      status_ = RunBridge(args, io, {period_, wall_});
    });
  }
  // Stops it as systemd does (SIGTERM); its exit status.
  int StopBridge() {
    // A bridge that ended by itself has no handler left to take the signal.
    if (status_ == -1) ::kill(::getpid(), SIGTERM);
    bridge_.join();
    return status_;
  }
  // Moves both clocks on by `by`: the next walk is due after a period.
  void Advance(std::chrono::seconds by) {
    wall_.Advance(by);
    period_.Advance(by);
  }
  std::size_t Count(const MqttSubscriber& subscriber) { return subscriber.Messages().size(); }
  // Walks once more (the period is 60 s) and waits for its network document.
  void NextWalk(MqttSubscriber& subscriber, std::chrono::seconds by = 60s) {
    const std::size_t before = Count(subscriber);
    Advance(by);
    ASSERT_TRUE(subscriber.WaitFor(kBase + "network", "", before)) << err_.str();
  }

  testsupport::MosquittoBroker broker_;
  ManualClock period_;
  link::ManualWallClock wall_;
  std::ostringstream out_, err_;
  std::atomic<int> status_{-1};
  std::thread bridge_;
};

json Payload(const std::optional<testsupport::ReceivedMessage>& message) {
  return message ? json::parse(message->payload, nullptr, false) : json();
}

TEST_F(BridgeTest, PublishesTheNetworkAndANodeThatLeavesGoesUnavailable) {
  MqttSubscriber subscriber(broker_.Port(), {"netloom/#", "homeassistant/#"});
  const std::uint16_t metricsPort = testsupport::FreeLoopbackPort();
  StartBridge({"--mqtt", broker_.Url(), "--period", "60", "--quiet-limit", "300", "--metrics",
               std::to_string(metricsPort), "--ha-discovery"});
  ASSERT_TRUE(subscriber.WaitFor(kBase + "network")) << err_.str();

  // A subscriber that comes later gets what is retained (a live subscription's copies do not
  // carry the flag).
  const MqttSubscriber later(broker_.Port(), {kBase + "state", kBase + "nodes/+"});
  const auto state = later.Latest(kBase + "state");
  ASSERT_TRUE(state);
  EXPECT_EQ(state->payload, "online");
  EXPECT_TRUE(state->retained);
  EXPECT_TRUE(later.Latest(kBase + "nodes/BE0B")->retained);
  const json network = Payload(subscriber.Latest(kBase + "network"));
  EXPECT_EQ(network["root"], "0000");
  EXPECT_EQ(network["nodes"].size(), 10u);
  const json shelf = Payload(subscriber.Latest(kBase + "nodes/BE0B"));
  EXPECT_EQ(shelf["name"], "Sensor-Shelf");
  EXPECT_EQ(shelf["heard"], true);
  EXPECT_EQ(shelf["available"], true);
  ASSERT_TRUE(subscriber.WaitFor(kBase + "events", "\"address\":\"BE0B\""));

  // Home Assistant: a device per node with unique ids and the availability of bridge and node.
  const json connectivity = Payload(
      subscriber.Latest("homeassistant/binary_sensor/netloom_lab_BE0B/connectivity/config"));
  EXPECT_EQ(connectivity["unique_id"], "netloom_lab_BE0B_connectivity");
  EXPECT_EQ(connectivity["device_class"], "connectivity");
  EXPECT_EQ(connectivity["state_topic"], kBase + "nodes/BE0B");
  EXPECT_EQ(connectivity["device"]["identifiers"], json::array({"netloom_lab_BE0B"}));
  EXPECT_EQ(connectivity["device"]["via_device"], "netloom_lab_0000");
  EXPECT_EQ(connectivity["availability"][0]["topic"], kBase + "state");
  EXPECT_EQ(connectivity["availability"][1]["topic"], kBase + "nodes/BE0B");
  EXPECT_EQ(connectivity["availability_mode"], "all");
  const json lastHeard =
      Payload(subscriber.Latest("homeassistant/sensor/netloom_lab_BE0B/last_heard/config"));
  EXPECT_EQ(lastHeard["device_class"], "timestamp");
  EXPECT_EQ(lastHeard["device"]["identifiers"], connectivity["device"]["identifiers"]);
  const json count =
      Payload(subscriber.Latest("homeassistant/sensor/netloom_lab_0000/node_count/config"));
  EXPECT_EQ(count["state_topic"], kBase + "network");
  EXPECT_EQ(count["device"]["identifiers"], json::array({"netloom_lab_0000"}));

  std::string metrics = HttpGet(metricsPort, "/metrics");
  EXPECT_EQ(Sample(metrics, "netloom_link_up{site=\"lab\"}"), "1") << metrics;
  EXPECT_EQ(Sample(metrics, "netloom_walks_total{site=\"lab\"}"), "1");
  EXPECT_EQ(Sample(metrics, "netloom_walks_failed_total{site=\"lab\"}"), "0");
  EXPECT_EQ(Sample(metrics, "netloom_nodes_seen{site=\"lab\"}"), "10");
  EXPECT_EQ(Sample(metrics, "netloom_node_up{site=\"lab\",address=\"BE0B\",name=\"Sensor-Shelf\"}"),
            "1");
  EXPECT_NE(Sample(metrics, "netloom_walk_duration_seconds{site=\"lab\"}"), "(none)");

  // The node leaves the network: quiet after the next walk, gone past the quiet limit.
  sim_.Module().ChangeNetwork(testsupport::EditedDemoNetwork(
      [](std::vector<sim::SimNode>& nodes) { testsupport::RemoveNode(nodes, "BE0B"); }));
  std::size_t before = Count(subscriber);
  NextWalk(subscriber);
  const json quiet = Payload(subscriber.WaitFor(kBase + "nodes/BE0B", "", before));
  EXPECT_EQ(quiet["heard"], false);
  EXPECT_EQ(quiet["available"], true);
  metrics = HttpGet(metricsPort, "/metrics");
  EXPECT_EQ(Sample(metrics, "netloom_node_up{site=\"lab\",address=\"BE0B\",name=\"Sensor-Shelf\"}"),
            "0");
  before = Count(subscriber);
  NextWalk(subscriber, 301s);
  const auto left = subscriber.WaitFor(kBase + "events", "\"event\":\"left\"", before);
  ASSERT_TRUE(left);
  EXPECT_EQ(Payload(left)["address"], "BE0B");
  EXPECT_FALSE(left->retained);
  ASSERT_TRUE(subscriber.WaitFor(kBase + "nodes/BE0B", "\"available\":false", before));
  metrics = HttpGet(metricsPort, "/metrics");
  EXPECT_EQ(Sample(metrics, "netloom_walks_total{site=\"lab\"}"), "3");
  EXPECT_EQ(Sample(metrics, "netloom_nodes_seen{site=\"lab\"}"), "9");
  EXPECT_EQ(metrics.find("BE0B"), std::string::npos);

  before = Count(subscriber);
  EXPECT_EQ(StopBridge(), kExitTerminated) << err_.str();
  EXPECT_TRUE(subscriber.WaitFor(kBase + "state", "offline", before));
  EXPECT_NE(out_.str().find(" left BE0B \"Sensor-Shelf\""), std::string::npos) << out_.str();
}

TEST_F(BridgeTest, BrokerRestartAndLostPortAreRecovered) {
  const std::uint16_t metricsPort = testsupport::FreeLoopbackPort();
  StartBridge({"--mqtt", broker_.Url(), "--metrics", "127.0.0.1:" + std::to_string(metricsPort)});
  {
    MqttSubscriber subscriber(broker_.Port(), {"netloom/#"});
    ASSERT_TRUE(subscriber.WaitFor(kBase + "network")) << err_.str();
  }
  // The broker forgets everything (no persistence); the bridge reconnects and republishes.
  broker_.Stop();
  ASSERT_TRUE(broker_.Start());
  {
    MqttSubscriber subscriber(broker_.Port(), {"netloom/#"});
    EXPECT_TRUE(subscriber.WaitFor(kBase + "network", "\"Sensor-Shelf\""));
    EXPECT_TRUE(subscriber.WaitFor(kBase + "state", "online"));

    // The adapter is pulled: offline; back: online again after the reconnect wait.
    const std::size_t before = Count(subscriber);
    ASSERT_TRUE(sim_.Module().Unplug());
    Advance(60s);  // the loss shows at the idle read or at the next walk
    ASSERT_TRUE(subscriber.WaitFor(kBase + "state", "offline", before)) << err_.str();
    EXPECT_EQ(Sample(HttpGet(metricsPort, "/metrics"), "netloom_link_up{site=\"lab\"}"), "0");
    ASSERT_TRUE(sim_.Module().Replug());
    const std::size_t offline = Count(subscriber);
    EXPECT_TRUE(testsupport::WaitFor([&] {
      Advance(32s);  // the longest reconnect wait
      return subscriber.WaitFor(kBase + "network", "", offline, 200ms).has_value();
    }));
    EXPECT_EQ(subscriber.Latest(kBase + "state")->payload, "online");
  }
  EXPECT_EQ(Sample(HttpGet(metricsPort, "/metrics"), "netloom_reconnects_total{site=\"lab\"}"),
            "1");
  EXPECT_EQ(StopBridge(), kExitTerminated) << err_.str();
}

TEST_F(BridgeTest, CommandsAreServedOnlyWithAllowCommands) {
  sim_.Faults().SetRecording(true);
  const auto received = [&] {
    const auto bytes = sim_.Faults().Received();
    return std::string(bytes.begin(), bytes.end());
  };
  MqttSubscriber subscriber(broker_.Port(), {"netloom/#", "homeassistant/#"});
  StartBridge({"--mqtt", broker_.Url()});
  ASSERT_TRUE(subscriber.WaitFor(kBase + "network")) << err_.str();
  ASSERT_TRUE(PublishMqtt(broker_.Port(), kBase + "cmd/console", R"({"command":"ATINFO"})"));
  NextWalk(subscriber);  // the request, had it been taken, was served before this walk
  for (const auto& message : subscriber.Messages()) {
    EXPECT_EQ(message.topic.find(kBase + "reply/"), std::string::npos) << message.topic;
  }
  EXPECT_EQ(received().find("ATINFO"), std::string::npos);
  EXPECT_EQ(StopBridge(), kExitTerminated) << err_.str();

  const std::size_t stopped = Count(subscriber);
  StartBridge({"--mqtt", broker_.Url(), "--allow-commands", "--ha-discovery"});
  ASSERT_TRUE(subscriber.WaitFor(kBase + "state", "online", stopped));
  // Walk now, without the period passing.
  std::size_t before = Count(subscriber);
  ASSERT_TRUE(PublishMqtt(broker_.Port(), kBase + "cmd/walk", R"({"id":7})"));
  json reply = Payload(subscriber.WaitFor(kBase + "reply/walk", "", before));
  EXPECT_EQ(reply["id"], 7);
  EXPECT_EQ(reply["ok"], true);
  EXPECT_EQ(reply["result"]["nodes"].size(), 10u);

  const struct {
    std::string command;
    std::string payload;
    std::string error;
  } refused[] = {
      {"flash", "", "unknown command 'flash' (walk, config-read, console, forget)"},
      {"console", R"({"command":"ATUPGRADE 1"})",
       "firmware upload and identity write are not offered over MQTT"},
      {"console", R"({"command":"atinfoi 0002 0B 1234 0 0 Mine"})",
       "firmware upload and identity write are not offered over MQTT"},
      {"console", R"({"to":"1A01","command":"ATRESET"})",
       "(FAIL)Can't remote 1A01, Please try again!"},
  };
  sim_.Faults().SetConsoleAnswer(sim::ConsoleAnswer::Fail);
  sim_.Faults().ClearReceived();
  for (const auto& c : refused) {
    SCOPED_TRACE(c.payload);
    before = Count(subscriber);
    ASSERT_TRUE(PublishMqtt(broker_.Port(), kBase + "cmd/" + c.command, c.payload));
    reply = Payload(subscriber.WaitFor(kBase + "reply/" + c.command, "", before));
    EXPECT_EQ(reply["ok"], false);
    EXPECT_EQ(reply["error"], c.error);
  }
  // The refused remote console: the coordinator was asked for the node, and got nothing to run.
  EXPECT_NE(received().find("ATCONSOLE 1A01 0\r"), std::string::npos);
  EXPECT_EQ(received().find("ATRESET"), std::string::npos);
  EXPECT_EQ(received().find("ATUPGRADE"), std::string::npos);
  EXPECT_EQ(sim_.Faults().Exchanges().Resets(), 0u);

  sim_.Faults().SetConsoleAnswer(sim::ConsoleAnswer::Normal);
  before = Count(subscriber);
  ASSERT_TRUE(
      PublishMqtt(broker_.Port(), kBase + "cmd/console", R"({"to":"1A01","command":"ATINFO"})"));
  reply = Payload(subscriber.WaitFor(kBase + "reply/console", "", before));
  EXPECT_EQ(reply["ok"], true);
  EXPECT_NE(reply["result"]["reply"].get<std::string>().find("CCU-Hall"), std::string::npos);

  // Forgetting a node removes its record and its Home Assistant entities.
  before = Count(subscriber);
  ASSERT_TRUE(PublishMqtt(broker_.Port(), kBase + "cmd/forget", R"({"address":"be0b"})"));
  EXPECT_EQ(Payload(subscriber.WaitFor(kBase + "reply/forget", "", before))["ok"], true);
  const auto removed = subscriber.WaitFor(
      "homeassistant/binary_sensor/netloom_lab_BE0B/connectivity/config", "", before);
  ASSERT_TRUE(removed);
  EXPECT_EQ(removed->payload, "");
  const auto record = subscriber.WaitFor(kBase + "nodes/BE0B", "", before);
  ASSERT_TRUE(record);
  EXPECT_EQ(record->payload, "");
  EXPECT_EQ(StopBridge(), kExitTerminated) << err_.str();
}

TEST_F(BridgeTest, ConnectsOverTls) {
  testsupport::MosquittoBroker broker({.tls = true});
  MqttSubscriber subscriber(broker.Port(), {"netloom/#"});
  StartBridge({"--mqtt", broker.TlsUrl(), "--mqtt-ca", broker.CaFile()});
  EXPECT_TRUE(subscriber.WaitFor(kBase + "network")) << err_.str() << broker.Log();
  EXPECT_EQ(StopBridge(), kExitTerminated) << err_.str();
}

TEST(BridgeCommandLine, UsageErrors) {
  const testsupport::TempFolder folder;
  const struct {
    std::vector<std::string> args;
    std::string reason;
  } cases[] = {
      {{"--port", "/dev/null"}, "--mqtt is required"},
      {{"--port", "/dev/null", "--mqtt", "mqtt://user:secret@127.0.0.1"},
       "no credentials on the command line, where 'ps' shows them: use --mqtt-credentials FILE "
       "or NETLOOM_MQTT_USER and NETLOOM_MQTT_PASSWORD"},
      {{"--port", "/dev/null", "--mqtt", "http://127.0.0.1"},
       "bad broker 'http://127.0.0.1' (mqtt://HOST[:PORT] or mqtts://HOST[:PORT])"},
      {{"--port", "/dev/null", "--mqtt", "mqtts://127.0.0.1"}, "mqtts:// needs --mqtt-ca FILE"},
      {{"--port", "/dev/null", "--mqtt", "mqtt://h", "--site", "a/b"},
       "bad site 'a/b' (letters, digits, '-', '_' and '.')"},
      {{"--port", "/dev/null", "--mqtt", "mqtt://h", "--period", "0"}, "bad period '0' (seconds)"},
      {{"--port", "/dev/null", "--mqtt", "mqtt://h", "--metrics", "x:y"},
       "bad metrics address 'x:y' (PORT or ADDR:PORT)"},
      {{"--port", "/dev/null", "--mqtt", "mqtt://h", "--discovery-prefix", "ha"},
       "--discovery-prefix goes with --ha-discovery"},
      {{"--port", "/dev/null", "--mqtt", "mqtt://h", "--mqtt-credentials", folder.File("none")},
       "cannot read the credentials file '" + folder.File("none") + "'"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args{"bridge"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    std::ostringstream out, err;
    CommandIo io{out, err, false};
    EXPECT_EQ(RunCli(args, io), kExitUsage);
    EXPECT_EQ(err.str(), "netloom-cli bridge: " + c.reason + "; see 'netloom-cli bridge --help'\n");
  }
}

// The real program: credentials from a file or the environment reach a broker that requires
// them and never stand in its arguments; killed, the broker says "offline" for it.
TEST(BridgeProcess, CredentialsReachTheBrokerAndAKilledBridgeReadsOffline) {
  testsupport::MosquittoBroker broker({.user = "gateway", .password = "s3cret pass"});
  testsupport::ScopedVirtualModule sim;
  const testsupport::TempFolder folder;
  const std::string file = folder.Write("credentials", "gateway:s3cret pass\n");
  const struct {
    std::vector<std::string> args;
    std::vector<std::string> environment;
  } cases[] = {
      {{"--mqtt-credentials", file}, {}},
      {{}, {"NETLOOM_MQTT_USER=gateway", "NETLOOM_MQTT_PASSWORD=s3cret pass"}},
  };
  const std::vector<std::string> login{"-u", "gateway", "-P", "s3cret pass"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.environment.empty() ? "file" : "environment");
    MqttSubscriber subscriber(broker.Port(), {"netloom/#"}, login);
    std::vector<std::string> argv{NETLOOM_CLI_BINARY, "bridge", "--port", sim.LinkPath(), "--mqtt",
                                  broker.Url(),       "--site", kSite,    "--period",     "3600"};
    argv.insert(argv.end(), c.args.begin(), c.args.end());
    testsupport::BackgroundProgram bridge;
    ASSERT_TRUE(bridge.Start(argv, folder.File("bridge.log"), c.environment));
    // Anonymous clients are refused: "online" came with the credentials.
    ASSERT_TRUE(subscriber.WaitFor(kBase + "state", "online"))
        << testsupport::FileText(folder.File("bridge.log")) << broker.Log();
    const std::string arguments =
        testsupport::FileText("/proc/" + std::to_string(bridge.Pid()) + "/cmdline");
    EXPECT_NE(arguments.find("bridge"), std::string::npos);
    EXPECT_EQ(arguments.find("s3cret"), std::string::npos);

    const std::size_t before = subscriber.Messages().size();
    EXPECT_EQ(bridge.Stop(SIGKILL), 128 + SIGKILL);
    ASSERT_TRUE(subscriber.WaitFor(kBase + "state", "offline", before));
    const auto will =
        MqttSubscriber(broker.Port(), {kBase + "state"}, login).Latest(kBase + "state");
    ASSERT_TRUE(will);
    EXPECT_EQ(will->payload, "offline");
    EXPECT_TRUE(will->retained);
  }

  // A wrong password is told, not retried in silence.
  testsupport::BackgroundProgram bridge;
  ASSERT_TRUE(bridge.Start({NETLOOM_CLI_BINARY, "bridge", "--port", sim.LinkPath(), "--mqtt",
                            broker.Url(), "--site", kSite},
                           folder.File("refused.log"),
                           {"NETLOOM_MQTT_USER=gateway", "NETLOOM_MQTT_PASSWORD=guess"}));
  EXPECT_TRUE(testsupport::WaitFor([&] {
    return testsupport::FileText(folder.File("refused.log"))
               .find("the MQTT broker refused the bridge: Connection Refused: not authorised.") !=
           std::string::npos;
  })) << testsupport::FileText(folder.File("refused.log"));
}

}  // namespace
}  // namespace netloom::cli
