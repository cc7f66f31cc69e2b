/* GUX_dataqueue.cpp: the packet queue that holds queued audio, with a pool of spare packets
   so that steady traffic allocates nothing. */
#include "GUX_internal.h"
#include "GUX_dataqueue.h"

namespace {

using Packet = GUX_DataQueuePacket;

/* ceil(slack / packet_size); slack 0 wraps the sum and so gives 0, as does a slack so large
   that the sum overflows. */
size_t PacketsForSlack(size_t slack, size_t packet_size)
{
    size_t sum;
    if (__builtin_add_overflow(slack - 1, packet_size, &sum)) {
        return 0;
    }
    return sum / packet_size;
}

Packet *AllocPacket(size_t packet_size)
{
    /* A huge packet size must not wrap the allocation into something smaller than the
       payload the queue will copy into it. */
    if (packet_size > SIZE_MAX - sizeof(Packet)) {
        return nullptr;
    }
    return static_cast<Packet *>(GUX_malloc(sizeof(Packet) + packet_size));
}

void FreeList(Packet *packet)
{
    while (packet) {
        Packet *next = packet->next;
        GUX_free(packet);
        packet = next;
    }
}

/* A spare packet, reset, from the pool or newly allocated; null when allocation fails. */
Packet *TakePacket(GUX_DataQueue *queue)
{
    Packet *packet = queue->pool;
    if (packet) {
        queue->pool = packet->next;
    } else {
        packet = AllocPacket(queue->packet_size);
        if (!packet) {
            return nullptr;
        }
    }
    packet->datalen = 0;
    packet->startpos = 0;
    packet->next = nullptr;
    return packet;
}

/* Copies up to len queued bytes into buf; when consume is set the bytes leave the queue and
   emptied packets go back to the pool. */
size_t CopyOut(GUX_DataQueue *queue, void *buf, size_t len, bool consume)
{
    Uint8 *out = static_cast<Uint8 *>(buf);
    size_t copied = 0;
    Packet *packet = queue->head;
    while (copied < len && packet) {
        const size_t avail = packet->datalen - packet->startpos;
        const size_t n = GUX_min(len - copied, avail);
        GUX_memcpy(out + copied, packet->data() + packet->startpos, n);
        copied += n;
        Packet *next = packet->next;
        if (consume) {
            packet->startpos += n;
            queue->queued_bytes -= n;
            if (packet->startpos == packet->datalen) {
                queue->head = next;
                packet->next = queue->pool;
                queue->pool = packet;
            }
        }
        packet = next;
    }
    if (consume && !queue->head) {
        queue->tail = nullptr;
    }
    return copied;
}

} // namespace

GUX_DataQueue *GUX_NewDataQueue(size_t packetlen, size_t initialslack)
{
    GUX_DataQueue *queue = static_cast<GUX_DataQueue *>(GUX_calloc(1, sizeof(GUX_DataQueue)));
    if (!queue) {
        GUX_OutOfMemory();
        return nullptr;
    }
    queue->packet_size = packetlen ? packetlen : 1024;

    const size_t count = PacketsForSlack(initialslack, queue->packet_size);
    for (size_t i = 0; i < count; ++i) {
        Packet *packet = AllocPacket(queue->packet_size);
        if (!packet) {
            continue; /* the rest comes on demand */
        }
        packet->datalen = 0;
        packet->startpos = 0;
        packet->next = queue->pool;
        queue->pool = packet;
    }
    return queue;
}

void GUX_FreeDataQueue(GUX_DataQueue *queue)
{
    if (queue) {
        FreeList(queue->head);
        FreeList(queue->pool);
        GUX_free(queue);
    }
}

void GUX_ClearDataQueue(GUX_DataQueue *queue, size_t slack)
{
    if (!queue) {
        return;
    }
    const size_t keep = PacketsForSlack(slack, queue->packet_size);

    Packet *list = queue->head;
    if (list) {
        queue->tail->next = queue->pool;
    } else {
        list = queue->pool;
    }
    queue->head = nullptr;
    queue->tail = nullptr;
    queue->queued_bytes = 0;
    queue->pool = nullptr;

    Packet *last_kept = nullptr;
    Packet *packet = list;
    for (size_t i = 0; i < keep && packet; ++i) {
        last_kept = packet;
        packet = packet->next;
    }
    if (last_kept) {
        last_kept->next = nullptr;
        queue->pool = list;
    }
    FreeList(packet);
}

int GUX_WriteToDataQueue(GUX_DataQueue *queue, const void *data, size_t len)
{
    if (!queue) {
        return GUX_InvalidParamError("queue");
    }
    if (len == 0) {
        return 0;
    }
    Packet *const orig_tail = queue->tail;
    const size_t orig_datalen = orig_tail ? orig_tail->datalen : 0;
    const size_t orig_queued = queue->queued_bytes;

    const Uint8 *in = static_cast<const Uint8 *>(data);
    while (len > 0) {
        Packet *packet = queue->tail;
        if (!packet || packet->datalen >= queue->packet_size) {
            packet = TakePacket(queue);
            if (!packet) {
                /* Put the queue back as it was: cut after the old tail and free what this
                   call appended. */
                Packet *appended;
                if (orig_tail) {
                    appended = orig_tail->next;
                    orig_tail->next = nullptr;
                    orig_tail->datalen = orig_datalen;
                } else {
                    appended = queue->head;
                    queue->head = nullptr;
                }
                queue->tail = orig_tail;
                queue->queued_bytes = orig_queued;
                FreeList(appended);
                return GUX_OutOfMemory();
            }
            if (queue->tail) {
                queue->tail->next = packet;
            } else {
                queue->head = packet;
            }
            queue->tail = packet;
        }
        const size_t n = GUX_min(queue->packet_size - packet->datalen, len);
        GUX_memcpy(packet->data() + packet->datalen, in, n);
        packet->datalen += n;
        queue->queued_bytes += n;
        in += n;
        len -= n;
    }
    return 0;
}

size_t GUX_ReadFromDataQueue(GUX_DataQueue *queue, void *buf, size_t len)
{
    return queue ? CopyOut(queue, buf, len, true) : 0;
}

size_t GUX_PeekIntoDataQueue(GUX_DataQueue *queue, void *buf, size_t len)
{
    return queue ? CopyOut(queue, buf, len, false) : 0;
}

size_t GUX_CountDataQueue(GUX_DataQueue *queue)
{
    return queue ? queue->queued_bytes : 0;
}
