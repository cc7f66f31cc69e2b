/* GUX_windowstsf.h: the Text Services Framework UI-element interfaces and flags that mingw-w64's msctf.h lacks. */
#ifndef GUX_windowstsf_h_
#define GUX_windowstsf_h_

#include <windows.h>
#include <msctf.h>

/* ITfThreadMgrEx::ActivateEx: only text services that support UI-less elements are active. */
#ifndef TF_TMAE_UIELEMENTENABLEDONLY
#define TF_TMAE_UIELEMENTENABLEDONLY 0x00000004
#endif

/* {EA1EA138-19DF-11D7-A6D2-00065B84435C} */
inline constexpr IID GUX_IID_ITfCandidateListUIElement = {
    0xea1ea138, 0x19df, 0x11d7, {0xa6, 0xd2, 0x00, 0x06, 0x5b, 0x84, 0x43, 0x5c}};
/* {EA1EA139-19DF-11D7-A6D2-00065B84435C} */
inline constexpr IID GUX_IID_ITfReadingInformationUIElement = {
    0xea1ea139, 0x19df, 0x11d7, {0xa6, 0xd2, 0x00, 0x06, 0x5b, 0x84, 0x43, 0x5c}};

/* The candidate list a text service shows while the user picks a conversion. Slot order is
   the system's: IUnknown, ITfUIElement, then these. */
struct GUX_ITfCandidateListUIElement : public ITfUIElement
{
    virtual HRESULT STDMETHODCALLTYPE GetUpdatedFlags(DWORD *flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetDocumentMgr(ITfDocumentMgr **dim) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCount(UINT *count) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetSelection(UINT *index) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetString(UINT index, BSTR *str) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetPageIndex(UINT *index, UINT size, UINT *pagecnt) = 0;
    virtual HRESULT STDMETHODCALLTYPE SetPageIndex(UINT *index, UINT pagecnt) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetCurrentPage(UINT *page) = 0;
};

/* The reading (the keys typed so far for the character being formed). */
struct GUX_ITfReadingInformationUIElement : public ITfUIElement
{
    virtual HRESULT STDMETHODCALLTYPE GetUpdatedFlags(DWORD *flags) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetContext(ITfContext **context) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetString(BSTR *str) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetMaxReadingStringLength(UINT *length) = 0;
    virtual HRESULT STDMETHODCALLTYPE GetErrorIndex(UINT *index) = 0;
    virtual HRESULT STDMETHODCALLTYPE IsVerticalOrderPreferred(BOOL *vertical) = 0;
};

#endif /* GUX_windowstsf_h_ */
