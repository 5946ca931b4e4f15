/*
 * Runs the simulator from the command line until SIGINT or SIGTERM asks it to end. The signal
 * handler only sets a flag, which the main thread polls before stopping the server. The exit
 * status is 0 after help or a normal stop, 2 for a bad command line and 1 for other standard
 * exceptions.
 */
#include <atomic>
#include <csignal>
#include <iostream>
#include <string_view>
#include <thread>
#include <vector>

#include "esocial_sim/command_line.h"
#include "esocial_sim/server.h"

namespace {

std::atomic<bool> stopRequested{false};

extern "C" void requestStop(int) { stopRequested = true; }

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string_view> arguments(argv + 1, argv + argc);
    try {
        const esocial_sim::CommandLine command = esocial_sim::parseCommandLine(arguments);
        if (command.showHelp) {
            std::cout << esocial_sim::helpText();
            return 0;
        }
        esocial_sim::Server server(command.options);
        server.start();
        std::cout << "esocial-sim atendendo em https://127.0.0.1:" << server.port() << std::endl;
        std::signal(SIGINT, requestStop);
        std::signal(SIGTERM, requestStop);
        while (!stopRequested) std::this_thread::sleep_for(std::chrono::milliseconds(200));
        server.stop();
        return 0;
    } catch (const esocial_sim::CommandLineError& error) {
        std::cerr << error.what() << "\nUse esocial-sim --help para ver as opções.\n";
        return 2;
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
