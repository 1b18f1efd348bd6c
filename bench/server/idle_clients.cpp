// server_idle_clients PORT COUNT
// Opens COUNT keep-alive connections to a loopback server, makes one health call on each,
// prints "ready" and then holds them all open, idle, until it is killed.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

namespace {

int Connect(int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// One request and its whole (small) answer, so the connection is then idle between requests.
bool Health(int fd) {
    const char request[] = "GET /v1/health HTTP/1.1\r\nHost: bench\r\n\r\n";
    if (send(fd, request, sizeof(request) - 1, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof(request) - 1)) return false;
    std::string answer;
    char chunk[1024];
    while (answer.find("\r\n\r\n") == std::string::npos || answer.back() != '}') {
        ssize_t size = recv(fd, chunk, sizeof(chunk), 0);
        if (size <= 0) return false;
        answer.append(chunk, static_cast<size_t>(size));
    }
    return answer.compare(0, 12, "HTTP/1.1 200") == 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: server_idle_clients PORT COUNT\n";
        return 2;
    }
    int port = std::stoi(argv[1]);
    int count = std::stoi(argv[2]);
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
        limit.rlim_cur = limit.rlim_max;
        setrlimit(RLIMIT_NOFILE, &limit);
    }
    std::vector<int> open;
    for (int i = 0; i < count; ++i) {
        int fd = Connect(port);
        if (fd < 0 || !Health(fd)) {
            std::cerr << "connection " << i << " failed: " << std::strerror(errno) << "\n";
            return 1;
        }
        open.push_back(fd);
    }
    std::cout << "ready" << std::endl;
    pause();
    return 0;
}
