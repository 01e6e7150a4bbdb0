#pragma once
// A failed statement of the shape library: the database's own text, the statement that was run, and
// the caption of the routine that ran it, as the error box shows them.

#include <stdexcept>
#include <string>

class CDatabaseError : public std::runtime_error {
public:
    CDatabaseError(std::string strMessage, std::string strStatement, std::string strCaption = {})
        : std::runtime_error(strMessage), m_strMessage(std::move(strMessage)),
          m_strStatement(std::move(strStatement)), m_strCaption(std::move(strCaption)) {}

    // The text of the error box: the error, two line breaks and the statement.
    std::string BoxText() const { return m_strMessage + "\r\r" + m_strStatement; }

    std::string m_strMessage;
    std::string m_strStatement;
    std::string m_strCaption;
};
