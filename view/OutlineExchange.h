#pragma once
// What an editing view keeps while the tracing program works for it: the conversation, the
// bitmap sent and the shared block that carries it, whether it started with one image, the path
// of the result file.

#include "platform/SharedImageBlock.h"
#include "platform/qt/ConversationClient.h"

#include <memory>
#include <string>
#include <vector>

struct COutlineExchange {
    std::unique_ptr<CConversationClient> m_pConversation;
    std::vector<uint8_t> m_dib;
    std::unique_ptr<CSharedImageBlock> m_pImageBlock;
    bool m_bHasImage = false;
    std::string m_strResultPath;
};
