/* GUX_dataqueue.h: a first-in, first-out byte queue of fixed-size packets, for the audio code. */
#ifndef GUX_dataqueue_h_
#define GUX_dataqueue_h_

#include "GUX_internal.h"

/* One allocation: this header, then packet_size payload bytes. */
struct GUX_DataQueuePacket {
    size_t datalen;  /* payload bytes written so far */
    size_t startpos; /* payload bytes already read; never above datalen */
    GUX_DataQueuePacket *next;

    Uint8 *data() { return reinterpret_cast<Uint8 *>(this + 1); }
};

/* Invariants: queued_bytes is the sum of datalen - startpos from head to tail; only the tail
   may be partly filled; every packet is either in the list or in the pool. The queue has no
   lock: each user holds its own around every call. */
struct GUX_DataQueue {
    GUX_DataQueuePacket *head; /* read next; null when empty */
    GUX_DataQueuePacket *tail; /* written next; null when empty */
    GUX_DataQueuePacket *pool; /* spare packets, last returned first reused */
    size_t packet_size;
    size_t queued_bytes;
};

/* packetlen 0 means 1024. initialslack bytes' worth of packets are allocated up front (those
   that cannot be are allocated on demand later). Null with "Out of memory". */
GUX_DataQueue *GUX_NewDataQueue(size_t packetlen, size_t initialslack);
void GUX_FreeDataQueue(GUX_DataQueue *queue);
/* Empties the queue, keeping enough spare packets for slack bytes and freeing the rest. */
void GUX_ClearDataQueue(GUX_DataQueue *queue, size_t slack);
/* 0, or -1 with the error set; a failed write leaves the queue exactly as it was. */
int GUX_WriteToDataQueue(GUX_DataQueue *queue, const void *data, size_t len);
/* Bytes copied out (and removed, for Read). */
size_t GUX_ReadFromDataQueue(GUX_DataQueue *queue, void *buf, size_t len);
size_t GUX_PeekIntoDataQueue(GUX_DataQueue *queue, void *buf, size_t len);
size_t GUX_CountDataQueue(GUX_DataQueue *queue);

#endif /* GUX_dataqueue_h_ */
