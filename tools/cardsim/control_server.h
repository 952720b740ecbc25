#pragma once
// The control socket: a Unix stream socket, one command per line in, one
// answer line out, for any number of clients one after another.
#include <functional>
#include <string>
#include <vector>

namespace nb::cardsim {

class ControlServer {
public:
    using Handler = std::function<std::string(const std::string& line)>;

    ControlServer() = default;
    ~ControlServer();  // closes every connection and removes the socket file
    ControlServer(const ControlServer&) = delete;
    ControlServer& operator=(const ControlServer&) = delete;

    // Replaces a stale socket file; refuses a live one or any other file.
    bool Open(const std::string& path, std::string& error);
    // Serves until `stopFd` becomes readable.
    void Serve(int stopFd, const Handler& handler);

private:
    struct Client {
        int fd;
        std::string pending;
    };
    void accept();
    bool serveClient(Client& c, const Handler& handler);  // false: connection over

    std::string path_;
    int listenFd_ = -1;
    std::vector<Client> clients_;
};

} // namespace nb::cardsim
