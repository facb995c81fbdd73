/*
 * Carries out HTTP requests on a background thread and reports each outcome through World::Post.
 * Get and Post pack their arguments into a Request, which Enqueue either refuses on the spot or
 * queues; Run takes the queue over, Start makes each entry a Transfer on the multi handle, and
 * Finish turns a completed one into an HttpResponse for Deliver. The calling thread and the worker
 * share the queue and the stopping flag under the mutex, while the list of active transfers is
 * local to Run and needs no lock.
 */
#include "engine/device/curl_http_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <mutex>
#include <thread>

#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

// Get and Post fill this by position, so a change in the order of the fields must be made there
// too.
struct Request {
  bool post = false;
  std::string url;
  std::string body;
  std::string contentType;
  HttpHeaders headers;
  double timeoutSeconds = 0;
  HttpClient::Callback callback;
};

// One request while curl works on it. Owns everything curl points into.
struct Transfer {
  // curl reads the POST body straight from here, so the request must stay put until the easy
  // handle is gone. Transfers live on the heap, so moving their unique_ptr does not move the body.
  Request request;
  CURL* easy = nullptr;
  curl_slist* headerList = nullptr;
  std::string response;
  size_t maxBodyBytes = 0;
  bool tooLarge = false;
  char errorBuffer[CURL_ERROR_SIZE] = {};

  // The easy handle goes first because it still refers to the header list. It must already be off
  // the multi handle, which Finish and the end of Run see to.
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    curl_slist_free_all(headerList);
  }
};

// Called by curl for each chunk of the body. With a limit of 1000 and 900 bytes held, a chunk of
// 100 fits exactly, while one of 101 aborts the transfer. The flag lets Finish tell this abort
// from other write errors.
size_t WriteBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  const size_t bytes = size * count;
  if (transfer->response.size() + bytes > transfer->maxBodyBytes) {
    transfer->tooLarge = true;
    return 0;  // makes curl abort the transfer
  }
  transfer->response.append(data, bytes);
  return bytes;
}

// curl's global setup must come before other curl calls; the static flag makes all clients in the
// process share one run of it.
void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

struct CurlHttpClient::Worker {
  World& world;
  Settings settings;
  // Read and cleared on the main thread only; callbacks posted to the world check it so
  // that none runs once the client is gone.
  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
  // Driven by the worker thread alone; other threads may only call curl_multi_wakeup on it while
  // the worker runs.
  CURLM* multi = nullptr;
  std::mutex mutex;
  std::vector<Request> queue;  // guarded by mutex
  bool stopping = false;       // guarded by mutex
  std::thread thread;

  Worker(World& w, Settings s) : world(w), settings(std::move(s)) {
    InitCurlOnce();
    multi = curl_multi_init();
    // Started last, since Run uses the multi handle and the other members at once.
    thread = std::thread([this] { Run(); });
  }

  // The order matters: the flag silences callbacks already posted, the wakeup cuts the poll short,
  // and the join must precede the cleanup because Run uses the multi handle until it returns.
  ~Worker() {
    *alive = false;
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    curl_multi_wakeup(multi);
    thread.join();
    curl_multi_cleanup(multi);
  }

  // Called from the worker and, for refusals, from the thread that made the request. The lambda
  // holds its own reference to the flag and not the Worker, so it can still run after the Worker
  // is destroyed.
  void Deliver(const Callback& callback, HttpResponse response) {
    world.Post([alive = alive, callback, response = std::move(response)] {
      if (*alive && callback) callback(response);
    });
  }

  void Enqueue(Request request) {
    if (!IsFetchableUrl(request.url)) {
      log::Warning("HttpClient refused \"{0}\": only http and https addresses are fetched", request.url);
      Deliver(request.callback,
              HttpResponse{0, {}, "refused address (only http and https are fetched): " + request.url});
      return;
    }
    {
      std::lock_guard lock(mutex);
      queue.push_back(std::move(request));
    }
    // A wakeup sent while the worker is not polling makes its next poll return at once, so a
    // request queued just after the swap in Run does not wait out the full second.
    curl_multi_wakeup(multi);
  }

  void Start(Request request, std::vector<std::unique_ptr<Transfer>>& active) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->maxBodyBytes = settings.maxBodyBytes;
    const Request& r = transfer->request;
    CURL* easy = curl_easy_init();
    transfer->easy = easy;

    const double seconds = r.timeoutSeconds > 0 ? r.timeoutSeconds : kDefaultTimeoutSeconds;
    // 0.2 s becomes 200 ms. A tiny value such as 0.0001 s rounds to 0, which curl takes as no
    // limit, so it is raised to 1 ms.
    const long timeoutMs = std::max(1L, std::lround(seconds * 1000.0));
    curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
    curl_easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errorBuffer);
    // Signals would reach the whole game; timeouts are kept by the multi loop instead.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // IsFetchableUrl sees only the first address; this applies the same limit to redirect targets.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, settings.userAgent.c_str());
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // A proxy from the environment must never see requests meant for this machine.
    curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");

    curl_slist* list = nullptr;
    for (const auto& [name, value] : r.headers) {
      std::string header = name;
      header += ": ";
      header += value;
      // curl copies the text, so the temporary string may go; appending to a null list creates it.
      list = curl_slist_append(list, header.c_str());
    }
    if (r.post) {
      curl_easy_setopt(easy, CURLOPT_POST, 1L);
      curl_easy_setopt(easy, CURLOPT_POSTFIELDS, r.body.data());
      // The explicit length lets a body contain zero bytes.
      curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
      if (!r.contentType.empty()) list = curl_slist_append(list, ("Content-Type: " + r.contentType).c_str());
      // Without this curl waits for a "100 Continue" that small servers never send.
      list = curl_slist_append(list, "Expect:");
    }
    // Handed over before the add, so that the early return below frees the list along with the
    // easy handle.
    transfer->headerList = list;
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);

    if (curl_multi_add_handle(multi, easy) != CURLM_OK) {
      Deliver(r.callback, HttpResponse{0, {}, "could not start the request to " + r.url});
      return;
    }
    active.push_back(std::move(transfer));
  }

  void Finish(CURL* easy, CURLcode result, std::vector<std::unique_ptr<Transfer>>& active) {
    // Detached before the Transfer is destroyed at the end of this method, as a handle must leave
    // the multi before its cleanup.
    curl_multi_remove_handle(multi, easy);
    auto it = std::find_if(active.begin(), active.end(), [easy](const auto& t) { return t->easy == easy; });
    if (it == active.end()) return;
    std::unique_ptr<Transfer> transfer = std::move(*it);
    active.erase(it);

    HttpResponse response;
    // Success means an HTTP answer arrived, whatever its status: a 404 also comes here and leaves
    // the error empty.
    if (result == CURLE_OK) {
      long status = 0;
      curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      response.status = static_cast<int>(status);
      response.body = std::move(transfer->response);
    } else if (transfer->tooLarge) {
      response.error =
          fmt::format("response from {0} is larger than {1} bytes", transfer->request.url, settings.maxBodyBytes);
    } else {
      // The buffer holds curl's detailed message when there is one; otherwise the general text for
      // the result code is used.
      const char* detail = transfer->errorBuffer[0] ? transfer->errorBuffer : curl_easy_strerror(result);
      response.error =
          fmt::format("{0} {1}: {2}", transfer->request.post ? "POST" : "GET", transfer->request.url, detail);
    }
    Deliver(transfer->request.callback, std::move(response));
  }

  void Run() {
    std::vector<std::unique_ptr<Transfer>> active;
    for (;;) {
      std::vector<Request> incoming;
      {
        std::lock_guard lock(mutex);
        if (stopping) break;
        // Swapping keeps the lock short, so callers of Enqueue do not wait while transfers are set
        // up.
        incoming.swap(queue);
      }
      for (Request& r : incoming) Start(std::move(r), active);

      int running = 0;
      curl_multi_perform(multi, &running);
      int left = 0;
      while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        // The message becomes invalid once Finish removes the handle, so its handle and result are
        // passed by value.
        if (message->msg == CURLMSG_DONE) Finish(message->easy_handle, message->data.result, active);
      }
      // Sleeps until a socket is ready, a timeout of curl's falls due, or Enqueue or the
      // destructor wakes it.
      curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Shutting down: requests in flight are abandoned without callbacks.
    for (auto& transfer : active) curl_multi_remove_handle(multi, transfer->easy);
    active.clear();
  }
};

CurlHttpClient::CurlHttpClient(World& world, Settings settings)
    : m_worker(std::make_unique<Worker>(world, std::move(settings))) {}

CurlHttpClient::~CurlHttpClient() = default;

void CurlHttpClient::Get(const std::string& url, const HttpHeaders& headers, double timeoutSeconds, Callback callback) {
  m_worker->Enqueue(Request{false, url, {}, {}, headers, timeoutSeconds, std::move(callback)});
}

void CurlHttpClient::Post(const std::string& url, const std::string& body, const std::string& contentType,
                          const HttpHeaders& headers, double timeoutSeconds, Callback callback) {
  m_worker->Enqueue(Request{true, url, body, contentType, headers, timeoutSeconds, std::move(callback)});
}

// Checks the text alone, without a lookup. Spaces, control characters and DEL are refused anywhere
// in the address.
bool CurlHttpClient::IsFetchableUrl(const std::string& url) {
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (c <= 0x20 || c == 0x7F) return false;
  }
  auto lower = [&](size_t n) {
    std::string s = url.substr(0, n);
    for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return s;
  };
  size_t prefix = 0;
  if (lower(7) == "http://") prefix = 7;
  if (lower(8) == "https://") prefix = 8;
  return prefix > 0 && url.size() > prefix && url[prefix] != '/';
}

}  // namespace engine
