// The application shell: the manager-thread protocol, the handle registry, the main
// window's shutdown and thread registry messages, and the managers' window ids.
#pragma once
#include <cstdint>

// Manager protocol and handle registry.
inline constexpr std::uint32_t UM_QUIT_LOOP = 0x1F00;       // posted to itself; ends that thread's loop (mp2 at the main window: the carried value)
inline constexpr std::uint32_t UM_SYNC = 0x1F02;            // mp1 sender; owner to manager: mp2 the carried value; manager to owner: 0
inline constexpr std::uint32_t UM_BEGIN_SHUTDOWN = 0x1F03;  // to the main window; mp2 the carried value (1: the system shuts down)
inline constexpr std::uint32_t UM_CLOSE = 0x1F0E;           // owner to manager; mp1 owner, mp2 0
inline constexpr std::uint32_t UM_CLOSED = 0x1F0F;          // manager to owner; mp1 manager, mp2 as received with UM_CLOSE
inline constexpr std::uint32_t UM_QUERY_HANDLE = 0x1108;    // to the owner; mp1 window id, mp2 the requester
inline constexpr std::uint32_t UM_HANDLE = 0x1109;          // mp1 window id, mp2 its window (0: not registered)

// Background threads telling the main window about themselves.
inline constexpr std::uint32_t UM_THREAD_STARTED = 0x1125;   // sent; mp1 thread id, mp2 its name (copied)
inline constexpr std::uint32_t UM_THREAD_STOPFLAG = 0x1126;  // sent; mp1 thread id, mp2 address of its StopFlag (copied)
inline constexpr std::uint32_t UM_THREAD_ENDED = 0x112C;     // posted; mp1 thread id

// Window ids of the managers in the handle registry; 1007 is the help instance.
inline constexpr std::uint16_t ID_PACKET_MANAGER = 1001;
inline constexpr std::uint16_t ID_CALC_MANAGER = 1003;
inline constexpr std::uint16_t ID_PRINT_MANAGER = 1004;
inline constexpr std::uint16_t ID_VALUATION_MANAGER = 1005;
inline constexpr std::uint16_t ID_DISK_MANAGER = 1006;
inline constexpr std::uint16_t ID_HELP_INSTANCE = 1007;

// Message queue sizes of the manager threads (messages); 0: the system default.
inline constexpr std::uint32_t QUEUE_PACKET_MANAGER = 960;
inline constexpr std::uint32_t QUEUE_CALC_MANAGER = 32;
inline constexpr std::uint32_t QUEUE_PRINT_MANAGER = 0;
inline constexpr std::uint32_t QUEUE_VALUATION_MANAGER = 0;
inline constexpr std::uint32_t QUEUE_DISK_MANAGER = 6400;
inline constexpr std::uint32_t QUEUE_MAIN = 960;

// Command codes (low 16 bits of mp1 of the first user message) the shell handles.
inline constexpr std::uint16_t UC_START_UP = 0x1013;  // the main window to itself after its first paint

// The Calc Manager's print request to the Print Manager (WM_USER code; mp2 the case,
// copied by the Print Manager before it answers).
inline constexpr std::uint16_t PRINT_VALUATION = 0x114D;

// Slots of the shell's registries.
inline constexpr int MAX_BACKGROUND_THREADS = 50;
inline constexpr int MAX_CV_DIALOGS = 10;
inline constexpr int MAX_TOOL_DIALOGS = 4;
inline constexpr int STATUS_LINES = 25;

// Main window class and title.
inline constexpr char MAIN_CLASS_NAME[] = "ORV/2";
inline constexpr char MAIN_TITLE[] = "Orvello for OS/2 Warp";
