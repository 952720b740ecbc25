#pragma once
// The window messages of the program. Values are fixed: every sender and
// receiver uses them by name, and tests check the whole table. A message
// named with a struct of message_events.h carries that value (PostEvent).
#include "core/platform/window_message.h"
#include "core/message_events.h"

#include <array>
#include <string_view>

namespace nb {

// To the main window.
inline constexpr UINT UM_RING = WM_USER + 5;             // RingEvent
inline constexpr UINT UM_NEW_SMS = WM_USER + 6;
inline constexpr UINT UM_ACTIVITY = WM_USER + 11;        // ActivityEvent
inline constexpr UINT UM_SMS_COUNT = WM_USER + 12;       // wParam: messages still to read
inline constexpr UINT UM_SMS_TO = WM_USER + 13;          // NumberRequest
inline constexpr UINT UM_NET_STATE = WM_USER + 19;       // sent
inline constexpr UINT UM_SHOW_MAIN = WM_USER + 20;
inline constexpr UINT UM_TRAY = WM_USER + 21;            // wParam icon id, lParam mouse message
inline constexpr UINT UM_BOOK_SMS = WM_USER + 25;        // NumberRequest
inline constexpr UINT UM_CALL_TO = WM_USER + 26;         // CallRequest
inline constexpr UINT UM_BOOK_CLOSED = WM_USER + 27;
inline constexpr UINT UM_SHOW_HISTORY = WM_USER + 28;    // wParam list 1..6
inline constexpr UINT UM_SPEED = WM_USER + 32;           // SpeedInfo
inline constexpr UINT UM_SMS_READ = WM_USER + 41;        // SmsReadEvent
inline constexpr UINT UM_VOLUME = WM_USER + 44;          // lParam: level
inline constexpr UINT UM_MISSED_CALL = WM_USER + 45;
inline constexpr UINT UM_SAVE_SETTINGS = WM_USER + 46;
inline constexpr UINT UM_PORT_FAILED = WM_USER + 47;
inline constexpr UINT UM_SIGNAL_POLLED = WM_USER + 48;   // wParam poll number, lParam query status
inline constexpr UINT UM_CALLER_NAME = WM_USER + 49;     // CallerNameEvent
inline constexpr UINT UM_HISTORY_CLOSED = WM_USER + 63;  // wParam list 1..6
inline constexpr UINT UM_SMS_RESEND = WM_USER + 70;      // MessagePair
inline constexpr UINT UM_SMS_FORWARD = WM_USER + 71;     // MessagePair
inline constexpr UINT UM_SMS_REPLY = WM_USER + 72;       // MessagePair
inline constexpr UINT UM_HISTORY_CALL = WM_USER + 75;    // NumberRequest
inline constexpr UINT UM_SMS_ARRIVED = WM_USER + 141;    // sent; MessagePair just read

// From the main window to its pages and windows.
inline constexpr UINT UM_HANGUP = WM_USER + 14;
inline constexpr UINT UM_ANSWER = WM_USER + 15;          // CallerPair
inline constexpr UINT UM_SMS_READ_SHOW = WM_USER + 29;
inline constexpr UINT UM_QUIET_HANGUP = WM_USER + 30;
inline constexpr UINT UM_SPEED_SHOW = WM_USER + 33;      // SpeedInfo
inline constexpr UINT UM_CLOSE_WHILE_DIALLING = WM_USER + 61;
// UM_CLOSE_WHILE_DIALLING's answer when the dial is over and only the port
// is still coming back: the close goes on.
inline constexpr LRESULT kCloseMayGoOn = 2;
inline constexpr UINT UM_SMS_COMPOSE = WM_USER + 73;     // MessagePair
// Answered 1 while the hang-up it started is still under way.
inline constexpr UINT UM_DISCONNECT = WM_USER + 130;

// From transactions to the window that started them.
inline constexpr UINT UM_SMS_SEND_RESULT = WM_USER + 1;  // SmsSendEvent
inline constexpr UINT UM_CALL_RESULT = WM_USER + 3;      // CallEvent
inline constexpr UINT UM_ANSWER_RESULT = WM_USER + 4;    // CallEvent
inline constexpr UINT UM_TIMED_OUT = WM_USER + 8;        // TransactionEndEvent
inline constexpr UINT UM_WAIT_FAILED = WM_USER + 9;      // TransactionEndEvent

// Inside one subsystem.
inline constexpr UINT UM_SPLASH_STEP = WM_USER + 43;     // sent; lParam: index of progress text
inline constexpr UINT UM_DIAL_ERROR = WM_USER + 40;
inline constexpr UINT UM_NET_LOST = WM_USER + 60;        // NetLostEvent to the dial-up page, which
                                                         // passes it on to the main window bare
inline constexpr UINT UM_PROMPT_TEXT = WM_USER + 90;     // sent; PromptText
inline constexpr UINT UM_PORT_BACK = WM_USER + 142;      // wParam: how far the port's return has come

// Messages and contacts beyond the first windows.
inline constexpr UINT UM_UNREAD_CHANGED = WM_USER + 150;       // to the main window: recount the unread
inline constexpr UINT UM_SHOW_CONVERSATIONS = WM_USER + 151;   // NumberRequest (empty: none)
inline constexpr UINT UM_CONVERSATIONS_CLOSED = WM_USER + 152;
inline constexpr UINT UM_ADD_CONTACT = WM_USER + 153;          // NumberRequest
inline constexpr UINT UM_CONVERSATION_SEND = WM_USER + 154;    // MessagePair
inline constexpr UINT UM_CONVERSATION_SENT = WM_USER + 155;    // to the conversations: SendOutcome

// The card and its port.
inline constexpr UINT UM_CARD_BACK = WM_USER + 170;  // to the main window: the pulled card is there again

// The dial progress of the dial-up layer, registered by name.
inline constexpr std::string_view kRasDialEventName = "RasDialEvent";
inline UINT RasDialEventMessage() { return RegisterWindowMessage(kRasDialEventName); }

struct MessageName {
    std::string_view name;
    UINT value;
};

inline constexpr std::array kAllMessages = {
    MessageName{"UM_SMS_SEND_RESULT", UM_SMS_SEND_RESULT},
    MessageName{"UM_CALL_RESULT", UM_CALL_RESULT},
    MessageName{"UM_ANSWER_RESULT", UM_ANSWER_RESULT},
    MessageName{"UM_RING", UM_RING},
    MessageName{"UM_NEW_SMS", UM_NEW_SMS},
    MessageName{"UM_TIMED_OUT", UM_TIMED_OUT},
    MessageName{"UM_WAIT_FAILED", UM_WAIT_FAILED},
    MessageName{"UM_ACTIVITY", UM_ACTIVITY},
    MessageName{"UM_SMS_COUNT", UM_SMS_COUNT},
    MessageName{"UM_SMS_TO", UM_SMS_TO},
    MessageName{"UM_HANGUP", UM_HANGUP},
    MessageName{"UM_ANSWER", UM_ANSWER},
    MessageName{"UM_NET_STATE", UM_NET_STATE},
    MessageName{"UM_SHOW_MAIN", UM_SHOW_MAIN},
    MessageName{"UM_TRAY", UM_TRAY},
    MessageName{"UM_BOOK_SMS", UM_BOOK_SMS},
    MessageName{"UM_CALL_TO", UM_CALL_TO},
    MessageName{"UM_BOOK_CLOSED", UM_BOOK_CLOSED},
    MessageName{"UM_SHOW_HISTORY", UM_SHOW_HISTORY},
    MessageName{"UM_SMS_READ_SHOW", UM_SMS_READ_SHOW},
    MessageName{"UM_QUIET_HANGUP", UM_QUIET_HANGUP},
    MessageName{"UM_SPEED", UM_SPEED},
    MessageName{"UM_SPEED_SHOW", UM_SPEED_SHOW},
    MessageName{"UM_DIAL_ERROR", UM_DIAL_ERROR},
    MessageName{"UM_SMS_READ", UM_SMS_READ},
    MessageName{"UM_SPLASH_STEP", UM_SPLASH_STEP},
    MessageName{"UM_VOLUME", UM_VOLUME},
    MessageName{"UM_MISSED_CALL", UM_MISSED_CALL},
    MessageName{"UM_SAVE_SETTINGS", UM_SAVE_SETTINGS},
    MessageName{"UM_PORT_FAILED", UM_PORT_FAILED},
    MessageName{"UM_SIGNAL_POLLED", UM_SIGNAL_POLLED},
    MessageName{"UM_CALLER_NAME", UM_CALLER_NAME},
    MessageName{"UM_NET_LOST", UM_NET_LOST},
    MessageName{"UM_CLOSE_WHILE_DIALLING", UM_CLOSE_WHILE_DIALLING},
    MessageName{"UM_HISTORY_CLOSED", UM_HISTORY_CLOSED},
    MessageName{"UM_SMS_RESEND", UM_SMS_RESEND},
    MessageName{"UM_SMS_FORWARD", UM_SMS_FORWARD},
    MessageName{"UM_SMS_REPLY", UM_SMS_REPLY},
    MessageName{"UM_SMS_COMPOSE", UM_SMS_COMPOSE},
    MessageName{"UM_HISTORY_CALL", UM_HISTORY_CALL},
    MessageName{"UM_SMS_ARRIVED", UM_SMS_ARRIVED},
    MessageName{"UM_PROMPT_TEXT", UM_PROMPT_TEXT},
    MessageName{"UM_PORT_BACK", UM_PORT_BACK},
    MessageName{"UM_DISCONNECT", UM_DISCONNECT},
    MessageName{"UM_UNREAD_CHANGED", UM_UNREAD_CHANGED},
    MessageName{"UM_SHOW_CONVERSATIONS", UM_SHOW_CONVERSATIONS},
    MessageName{"UM_CONVERSATIONS_CLOSED", UM_CONVERSATIONS_CLOSED},
    MessageName{"UM_ADD_CONTACT", UM_ADD_CONTACT},
    MessageName{"UM_CONVERSATION_SEND", UM_CONVERSATION_SEND},
    MessageName{"UM_CONVERSATION_SENT", UM_CONVERSATION_SENT},
    MessageName{"UM_CARD_BACK", UM_CARD_BACK},
};

} // namespace nb
