/*
 * Serves a live view of the game server over HTTP, as a page for people and as metrics for
 * Prometheus. The constructor ties the two paths to Page and Metrics, Listen binds the port and
 * starts the serving thread, and Stop ends that thread. For each request the handler asks the
 * ServerRunner for the workers' state, builds the whole reply as one string and keeps nothing for
 * the next. The handlers run on the HTTP library's threads, so what they call on the runner must
 * bear being called from there, and the runner must outlive the page.
 */
#include "server/status_page.h"

#include <fmt/format.h>
#include <httplib.h>

#include "server/server_runner.h"

namespace bf::server {

namespace {
ServerStats Total(const std::vector<WorkerStatus>& workers) {
  ServerStats total;
  for (const WorkerStatus& w : workers) total += w.stats;
  return total;
}

// Adds up the head counts of the worker's rooms: rooms with 3, 0 and 5 players give 8, and a
// worker without rooms gives 0.
size_t Players(const WorkerStatus& w) {
  size_t n = 0;
  for (const auto& [name, players] : w.roomPlayers) n += players;
  return n;
}

// One metric family: its help and type lines, then a sample per worker.
class MetricsText {
 public:
  // Must come once per metric name, before its samples: the text format wants the samples of a
  // family kept together under their help and type lines.
  void Family(const char* name, const char* type, const char* help) {
    out_ += fmt::format("# HELP {} {}\n# TYPE {} {}\n", name, help, name, type);
  }
  // Takes the labels without braces and with their values already escaped. Labels worker="7001"
  // and value 3 give name{worker="7001"} 3, while empty labels leave the braces out. Counters
  // arrive as doubles, which hold whole numbers exactly up to 2^53.
  void Sample(const char* name, const std::string& labels, double value) {
    out_ += name;
    if (!labels.empty()) out_ += "{" + labels + "}";
    out_ += fmt::format(" {}\n", value);
  }
  // Writes the family header even when there are no workers; the port is the label that keeps the
  // workers' samples apart. The value is worked out by the callable, once per worker.
  template <class F>
  void PerWorker(const char* name, const char* type, const char* help, const std::vector<WorkerStatus>& ws,
                 F value) {
    Family(name, type, help);
    for (const WorkerStatus& w : ws) Sample(name, fmt::format("worker=\"{}\"", w.port), value(w));
  }
  std::string& text() { return out_; }

 private:
  std::string out_;
};
}  // namespace

// Goes through the text once, so the ampersands it writes are not escaped again: a<b&c becomes
// a&lt;b&amp;c. Both kinds of quote are replaced too, which lets the result stand inside an
// attribute. Other bytes, UTF-8 sequences among them, pass unchanged.
std::string HtmlEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '&':
        out += "&amp;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

// A raw quote would end the label value early and a raw line break would split the sample, so
// these and the backslash get a backslash in front, the line break being written as the letter n.
std::string LabelEscape(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\' || c == '"')
      out += '\\', out += c;
    else if (c == '\n')
      out += "\\n";
    else
      out += c;
  }
  return out;
}

// The routes are set before Listen starts the thread, so the first request already finds them.
// Both handlers capture this, which is why the thread has to end before the object does.
StatusPage::StatusPage(const ServerRunner& runner)
    : runner_(runner), http_(std::make_unique<httplib::Server>()) {
  http_->Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(Metrics(), "text/plain; version=0.0.4; charset=utf-8");
  });
  http_->Get("/", [this](const httplib::Request&, httplib::Response& res) {
    res.set_content(Page(), "text/html; charset=utf-8");
  });
}

// Destroying a std::thread that is still joinable terminates the process, so the destructor joins
// it through Stop.
StatusPage::~StatusPage() { Stop(); }

// Binds on the caller's thread, so a failure is known before a thread exists; just the blocking
// accept loop moves to the new one. Call Stop before listening again, because assigning over a
// joinable thread terminates the process.
bool StatusPage::Listen(const std::string& bind, uint16_t port, std::string* error) {
  // The two bind calls report differently, one with a port number and the other with a bool. Both
  // are brought to one form here: the port in use, or a value of 0 or less for failure.
  int bound = port == 0 ? http_->bind_to_any_port(bind) : (http_->bind_to_port(bind, port) ? port : -1);
  if (bound <= 0) {
    if (error) *error = "cannot bind the status page to " + bind + ":" + std::to_string(port);
    return false;
  }
  // With port 0 this is the number the system picked, which the caller reads back through port().
  port_ = static_cast<uint16_t>(bound);
  thread_ = std::thread([this] { http_->listen_after_bind(); });
  return true;
}

void StatusPage::Stop() {
  // Covers a page that never listened and a second Stop, since a joined thread is no longer
  // joinable.
  if (!thread_.joinable()) return;
  // Makes listen_after_bind return; joining first would wait for a loop that nobody has told to
  // end.
  http_->stop();
  thread_.join();
}

// Reads the workers once, so the families built from ws describe the same moment; uptime, socket
// figures and the directory are read separately.
std::string StatusPage::Metrics() {
  std::vector<WorkerStatus> ws = runner_.Status();
  MetricsText m;
  m.Family("brawlfield_uptime_seconds", "gauge", "Seconds since the server started.");
  m.Sample("brawlfield_uptime_seconds", "", runner_.Uptime());
  m.PerWorker("brawlfield_connections", "gauge", "Open connections.", ws,
              [](const WorkerStatus& w) { return double(w.connections); });
  m.PerWorker("brawlfield_rooms", "gauge", "Open rooms.", ws,
              [](const WorkerStatus& w) { return double(w.rooms); });
  m.PerWorker("brawlfield_players", "gauge", "Players in rooms.", ws,
              [](const WorkerStatus& w) { return double(Players(w)); });
  m.Family("brawlfield_room_players", "gauge", "Players in each room.");
  for (const WorkerStatus& w : ws)
    for (const auto& [name, players] : w.roomPlayers)
      m.Sample("brawlfield_room_players", fmt::format("worker=\"{}\",room=\"{}\"", w.port, LabelEscape(name)),
               double(players));
  // The pointer to member picks which counter to read: with &ServerStats::packetsIn each worker's
  // sample is w.stats.packetsIn. A new counter in ServerStats needs one more call here to be
  // exported.
  auto counter = [&](const char* name, const char* help, uint64_t ServerStats::*field) {
    m.PerWorker(name, "counter", help, ws, [field](const WorkerStatus& w) { return double(w.stats.*field); });
  };
  counter("brawlfield_messages_in_total", "Operations and remote calls received.", &ServerStats::messagesIn);
  counter("brawlfield_stream_updates_in_total", "Stream updates received.", &ServerStats::streamUpdatesIn);
  counter("brawlfield_deliveries_total", "Messages and stream updates handed to receivers.",
          &ServerStats::deliveries);
  counter("brawlfield_packets_in_total", "Packets received.", &ServerStats::packetsIn);
  counter("brawlfield_packets_out_total", "Packets sent.", &ServerStats::packetsOut);
  counter("brawlfield_bytes_in_total", "Payload bytes received.", &ServerStats::bytesIn);
  counter("brawlfield_bytes_out_total", "Payload bytes sent.", &ServerStats::bytesOut);
  counter("brawlfield_malformed_total", "Malformed, oversized or unknown input dropped.",
          &ServerStats::malformed);
  counter("brawlfield_rate_dropped_total", "Input dropped for going over its rate.",
          &ServerStats::rateDropped);
  counter("brawlfield_refused_total", "Requests refused (failed joins, foreign streams, full caches).",
          &ServerStats::rejected);
  counter("brawlfield_stream_updates_shed_total",
          "Stream updates replaced by a newer sample of their view before they left (load shedding).",
          &ServerStats::streamUpdatesShed);
  m.PerWorker("brawlfield_send_rate", "gauge", "Sends a second to each player in a room (lower when busy).",
              ws, [](const WorkerStatus& w) { return w.sendRate; });
  counter("brawlfield_abuse_disconnects_total", "Connections closed for abuse.",
          &ServerStats::abuseDisconnects);
  // One family with three samples per worker, told apart by the quantile label; quantile 1 is the
  // longest tick. These are gauges because they cover recent ticks and can fall again. They stay
  // in seconds, while the page shows milliseconds.
  m.Family("brawlfield_tick_seconds", "gauge", "Tick duration over the recent ticks.");
  for (const WorkerStatus& w : ws) {
    m.Sample("brawlfield_tick_seconds", fmt::format("worker=\"{}\",quantile=\"0.5\"", w.port), w.tickP50);
    m.Sample("brawlfield_tick_seconds", fmt::format("worker=\"{}\",quantile=\"0.99\"", w.port), w.tickP99);
    m.Sample("brawlfield_tick_seconds", fmt::format("worker=\"{}\",quantile=\"1\"", w.port), w.tickMax);
  }
  // The callable is optional and is tested before each use. Without it these families are left out
  // rather than reported as zero.
  if (runner_.options().socketStats) {
    // Called once, so that datagrams and system calls come from one reading and can be divided by
    // each other.
    const DatagramBatchStats d = runner_.options().socketStats();
    auto total = [&](const char* name, const char* help, uint64_t value) {
      m.Family(name, "counter", help);
      m.Sample(name, "", double(value));
    };
    total("brawlfield_datagrams_out_total", "Datagrams sent.", d.sent);
    total("brawlfield_datagram_send_calls_total", "System calls that sent them.", d.sendCalls);
    total("brawlfield_datagrams_lost_total", "Datagrams the kernel would not take.", d.sendLost);
    total("brawlfield_datagrams_in_total", "Datagrams received.", d.received);
    total("brawlfield_datagram_receive_calls_total", "System calls that read them.", d.receiveCalls);
    total("brawlfield_datagrams_oversized_total", "Datagrams too long for the protocol, dropped.",
          d.oversized);
  }
  // Null when there is no directory, and then the family is missing altogether. The ids and hosts
  // are text, so they are escaped like room names.
  if (const RoomDirectory* d = runner_.directory()) {
    m.Family("brawlfield_peer_worker_load", "gauge", "Connections of each worker of the other servers seen.");
    for (const DirectorySource& s : d->RemoteSources())
      m.Sample("brawlfield_peer_worker_load",
               fmt::format("worker=\"{}\",address=\"{}:{}\"", LabelEscape(s.id), LabelEscape(s.address.host),
                           s.address.port),
               double(s.load));
  }
  // text() returns a reference, so without the move the whole reply would be copied out of m just
  // before m is destroyed.
  return std::move(m.text());
}

// Builds the page from one reading of the workers: first the sums, then the cards, then a table
// each for workers, rooms and, with a directory, other servers.
std::string StatusPage::Page() {
  std::vector<WorkerStatus> ws = runner_.Status();
  ServerStats total = Total(ws);
  WorkerStatus r;  // the sums, and the slowest worker's ticks
  size_t players = 0;
  for (const WorkerStatus& w : ws) {
    r.connections += w.connections, r.rooms += w.rooms, players += Players(w);
    r.messagesIn += w.messagesIn, r.messagesOut += w.messagesOut, r.bytesIn += w.bytesIn,
        r.bytesOut += w.bytesOut;
    // Percentiles cannot be added, so the highest is kept: workers with a p99 of 4 ms and 9 ms
    // show 9 ms. The p50 and p99 shown may come from different workers.
    r.tickP50 = std::max(r.tickP50, w.tickP50), r.tickP99 = std::max(r.tickP99, w.tickP99);
  }
  // Appended as it stands and not through fmt, which would take the braces of the style rules for
  // fields. The refresh tag makes each open browser ask for the page again every second.
  std::string html =
      R"(<!doctype html><html><head><meta charset="utf-8"><meta http-equiv="refresh" content="1">
<title>brawlfield-server</title><style>
body{font-family:sans-serif;background:#1d2330;color:#e8ecf3;margin:24px}
h1{font-size:22px;margin:0 0 16px}h2{font-size:16px;margin:24px 0 8px;color:#9fb3d1}
.cards{display:flex;flex-wrap:wrap;gap:12px}.card{background:#2a3244;border-radius:8px;padding:12px 16px;min-width:140px}
.card b{display:block;font-size:24px;color:#ffd166}.card span{font-size:12px;color:#9fb3d1}
table{border-collapse:collapse}td,th{padding:4px 12px;text-align:left;border-bottom:1px solid #3a4458}
th{color:#9fb3d1;font-weight:normal}</style></head><body><h1>brawlfield-server</h1><div class="cards">)";
  // Escapes the value but not the label, so labels must stay literals written here.
  auto card = [&](const std::string& value, const char* label) {
    html += "<div class=\"card\"><b>" + HtmlEscape(value) + "</b><span>" + label + "</span></div>";
  };
  card(fmt::format("{:.0f} s", runner_.Uptime()), "uptime");
  card(std::to_string(r.connections), "connections");
  card(std::to_string(r.rooms), "rooms");
  card(std::to_string(players), "players in rooms");
  card(fmt::format("{:.0f}", r.messagesIn), "messages in / s");
  card(fmt::format("{:.0f}", r.messagesOut), "messages out / s");
  card(fmt::format("{:.1f} KiB", r.bytesIn / 1024), "in / s");
  card(fmt::format("{:.1f} KiB", r.bytesOut / 1024), "out / s");
  // Running totals over the workers, unlike the per-second rates in the cards before them.
  card(std::to_string(total.malformed + total.rateDropped), "input dropped");
  card(std::to_string(total.rejected), "requests refused");
  card(fmt::format("{:.2f} / {:.2f} ms", r.tickP50 * 1000, r.tickP99 * 1000), "tick p50 / p99");
  // The empty check keeps front() from being called on an empty vector and shows 0. Otherwise the
  // minimum counts: rates of 20 and 12.5 show 12.5.
  double slowest = ws.empty() ? 0 : ws.front().sendRate;  // the busiest worker's
  for (const WorkerStatus& w : ws) slowest = std::min(slowest, w.sendRate);
  card(fmt::format("{:.1f}", slowest), "sends / s to each player");
  card(std::to_string(total.streamUpdatesShed), "stream updates shed");
  if (runner_.options().socketStats) {
    const DatagramBatchStats d = runner_.options().socketStats();
    // Average batch size: 300 datagrams in 20 calls show 15.0. No calls yet gives 0.0 instead of a
    // division by zero.
    auto per = [](uint64_t n, uint64_t calls) { return calls ? double(n) / double(calls) : 0.0; };
    card(fmt::format("{:.1f} / {:.1f}", per(d.sent, d.sendCalls), per(d.received, d.receiveCalls)),
         "datagrams per call out / in");
  }
  html +=
      "</div><h2>Workers</h2><table><tr><th>port</th><th>connections</th><th>rooms</th><th>tick "
      "p99</th><th>sends / s</th></tr>";
  for (const WorkerStatus& w : ws)
    html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td><td>{:.2f} ms</td><td>{:.1f}</td></tr>", w.port,
                        w.connections, w.rooms, w.tickP99 * 1000, w.sendRate);
  html += "</table><h2>Rooms</h2><table><tr><th>room</th><th>players</th><th>worker</th></tr>";
  // Room names go through HtmlEscape because they are put straight into the markup; the other two
  // cells are numbers.
  for (const WorkerStatus& w : ws)
    for (const auto& [name, n] : w.roomPlayers)
      html += fmt::format("<tr><td>{}</td><td>{}</td><td>{}</td></tr>", HtmlEscape(name), n, w.port);
  html += "</table>";
  if (const RoomDirectory* d = runner_.directory()) {
    html +=
        "<h2>Other "
        "servers</h2><table><tr><th>worker</th><th>address</th><th>connections</th><th>rooms</th></tr>";
    for (const DirectorySource& s : d->RemoteSources())
      html += fmt::format("<tr><td>{}</td><td>{}:{}</td><td>{}</td><td>{}</td></tr>", HtmlEscape(s.id),
                          HtmlEscape(s.address.host), s.address.port, s.load, s.rooms.size());
    html += "</table>";
  }
  html += "</body></html>";
  return html;
}

}  // namespace bf::server
