#!/usr/bin/env python3
"""Checks the connection records of a compiled project on the wire.

For every device of bank 2 the compiled expected-submodule and IOCR records
are wrapped with their block headers (and an ARBlockReq) into a PROFINET
connect request, written to a capture file and dissected by Wireshark's
PROFINET dissector (tshark). The check fails when a field comes out
malformed, or when the dissected slots, subslots, ident numbers, data
lengths and frame offsets differ from the project's network file.

Usage: pn_wire_check.py PROJECT_FOLDER [--keep CAPTURE_FILE]

Nothing is sent anywhere: the request exists only in the capture file
(addressed from 127.0.0.1 to 127.0.0.1).
"""
import argparse
import os
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

BANK2_BASE = 0x50000
SECTION_OFFSET = 0x8000
DEVICES = 10
RULE_SIZE = 56


# ---- bank 2 ---------------------------------------------------------------------

def u16(b, at):
    return struct.unpack_from("<H", b, at)[0]


def u32(b, at):
    return struct.unpack_from("<I", b, at)[0]


def record_list(bank, table, position):
    """Addresses of the records of one device position in a record table."""
    at = u32(bank, table - BANK2_BASE + 4 * position) - BANK2_BASE
    out = []
    while True:
        a = u32(bank, at)
        if a == 0:
            return out
        out.append(a - BANK2_BASE)
        at += 4


def read_section(bank):
    header = struct.unpack_from("<4I", bank, SECTION_OFFSET)
    devices = []
    for p in range(DEVICES):
        rule = bank[header[0] - BANK2_BASE + RULE_SIZE * p:][:RULE_SIZE]
        esmb = []
        for r in record_list(bank, header[2], p):
            length, apis = struct.unpack_from("<HH", bank, r)
            esmb.append((apis, bytes(bank[r + 4:r + 4 + length])))
        iocr = []
        for r in record_list(bank, header[3], p):
            fields = struct.unpack_from("<9H", bank, r)
            iocr.append((fields, bytes(bank[r + 18:r + 18 + fields[0]])))
        devices.append({"len_in": u16(rule, 44), "len_out": u16(rule, 46), "esmb": esmb, "iocr": iocr})
    return devices


# ---- the connect request -----------------------------------------------------------

def block(block_type, body):
    return struct.pack(">HHBB", block_type, len(body) + 2, 1, 0) + body


def ar_block(station):
    name = station.encode("ascii", "replace")
    body = struct.pack(">H", 0x0001)                       # ARType: IOCARSingle
    body += bytes(range(1, 17))                            # ARUUID
    body += struct.pack(">H", 1)                           # SessionKey
    body += bytes([0x02, 0, 0, 0, 0, 1])                   # CMInitiatorMacAdd
    body += bytes.fromhex("dea000006c9711d18271000100010001")  # CMInitiatorObjectUUID
    body += struct.pack(">IHHH", 0x00000011, 100, 0x8892, len(name)) + name
    return block(0x0101, body)


def iocr_block(fields, data, frame_length):
    _len, iocr, frame_id, scf, rr, wdr, dhf, tag, apis = fields
    body = struct.pack(">HHHIHHHHHHI", iocr, iocr, 0x8892, 0x00000001, frame_length, frame_id, scf, rr, 1, 0,
                       0xFFFFFFFF)
    body += struct.pack(">HHH", wdr, dhf, tag) + bytes([0x01, 0x0E, 0xCF, 0, 0, 0])
    body += struct.pack(">H", apis) + data
    return block(0x0102, body)


def esmb_block(apis, data):
    return block(0x0104, struct.pack(">H", apis) + data)


def connect_request(blocks):
    """A connectionless DCE/RPC request, opnum 0 (Connect), to the IO device interface."""
    args = b"".join(blocks)
    ndr = struct.pack("<IIIII", len(args), len(args), len(args), 0, len(args)) + args
    uuid_le = lambda s: struct.pack("<IHH", int(s[0:8], 16), int(s[8:12], 16), int(s[12:16], 16)) + \
        bytes.fromhex(s[16:32])
    hdr = struct.pack("<BBBB3sB", 4, 0, 0x20, 0, b"\x10\x00\x00", 0)
    hdr += uuid_le("dea000006c9711d18271000a00010001")     # object: device instance
    hdr += uuid_le("dea000016c9711d1827100a02442df7d")     # interface: PNIO device
    hdr += uuid_le("00112233445566778899aabbccddeeff")     # activity
    hdr += struct.pack("<IIIHHHHHBB", 0, 1, 1, 0, 0xFFFF, 0xFFFF, len(ndr), 0, 0, 0)
    return hdr + ndr


def ip_checksum(h):
    s = sum(struct.unpack("!10H", h))
    s = (s & 0xFFFF) + (s >> 16)
    s = (s & 0xFFFF) + (s >> 16)
    return ~s & 0xFFFF


def frame(payload):
    udp = struct.pack("!HHHH", 0xC001, 34964, 8 + len(payload), 0) + payload
    ip = struct.pack("!BBHHHBBH4s4s", 0x45, 0, 20 + len(udp), 1, 0, 64, 17, 0, bytes([127, 0, 0, 1]),
                     bytes([127, 0, 0, 1]))
    ip = ip[:10] + struct.pack("!H", ip_checksum(ip)) + ip[12:]
    eth = bytes([0x02, 0, 0, 0, 0, 2, 0x02, 0, 0, 0, 0, 1]) + b"\x08\x00"
    return eth + ip + udp


def write_pcap(path, frames):
    with open(path, "wb") as f:
        f.write(struct.pack("<IHHiIII", 0xA1B2C3D4, 2, 4, 0, 0, 65535, 1))
        for i, fr in enumerate(frames):
            f.write(struct.pack("<IIII", i, 0, len(fr), len(fr)) + fr)


# ---- what the network file says -------------------------------------------------------

def number(text, default=0):
    text = (text or "").strip()
    try:
        return int(text, 16) if text.lower().startswith("0x") else int(text)
    except ValueError:
        return default


def usable(sub):
    return (sub.get("Submodule_ID") or "").strip() != "" and sub.get("ParameterizationDisallowed") != "true"


def expected_device(device):
    """Slots, subslots and frame offsets the network file asks for."""
    slots = [s for s in device.findall("Slots/*") if (s.get("Module_ID") or "").strip()]
    esmb = []
    for s in slots:
        subs = [(number(u.get("SubslotNumber")), number(u.get("Submodule_IdentNumber")) & 0xFFFFFFFF,
                 number(u.get("Submodule_LenIN")), number(u.get("Submodule_LenOUT")))
                for u in s.findall("Subslots/*") if usable(u)]
        esmb.append((number(s.get("SlotNumber")), number(s.get("ModuleIdentNumber")) & 0xFFFFFFFF, subs))
    apis = []
    for s in device.findall("Slots/*"):
        for u in s.findall("Subslots/*"):
            if usable(u) and number(u.get("API")) not in apis:
                apis.append(number(u.get("API")))
    b = c = 0
    inp, out = [], []
    for api in apis:
        for s in slots:
            for u in s.findall("Subslots/*"):
                if not usable(u) or number(u.get("API")) != api:
                    continue
                key = (number(s.get("SlotNumber")), number(u.get("SubslotNumber")))
                l, m = max(0, number(u.get("Submodule_LenIN"))), max(0, number(u.get("Submodule_LenOUT")))
                if m > 0:
                    inp.append(("iocs",) + key + (b,))
                if l > 0 or m == 0:
                    inp.append(("data",) + key + (b + 1 if m > 0 else b,))
                b += (l + 1 if l > 0 else 0) + (1 if m > 0 else 0) + (1 if l == 0 and m == 0 else 0)
                if l > 0 or m == 0:
                    out.append(("iocs",) + key + (c,))
                if m > 0:
                    out.append(("data",) + key + (c + 1 if l > 0 else c,))
                c += (m + 1 if m > 0 else 0) + (1 if l > 0 else 0) + (1 if l == 0 and m == 0 else 0)
    return esmb, sorted(inp), sorted(out)


# ---- the dissection ---------------------------------------------------------------

def fields(node, out):
    for f in node.findall("field"):
        out.append(f)
        fields(f, out)
    return out


def dissected_blocks(packet):
    """Per block of the request: its type and its fields in order."""
    pnio = [p for p in packet.findall("proto") if (p.get("name") or "").startswith("pn_io")]
    blocks = []
    for proto in pnio:
        for f in fields(proto, []):
            if f.get("name") == "pn_io.block":
                blocks.append(fields(f, []))
    return blocks


def show(f):
    v = f.get("show")
    return int(v, 0) if v is not None else None


def check_device(position, device, rec, packet, problems):
    where = "device %d (%s)" % (position + 1, device.get("NameOfStation"))
    for f in packet.iter():
        name = f.get("name") or ""
        if name == "_ws.malformed" or (name == "_ws.expert.severity" and f.get("showname", "").endswith("Error")):
            problems.append("%s: %s" % (where, f.get("showname")))
    esmb, inp, out = expected_device(device)
    got_esmb, got_iocr = [], {}
    for b in dissected_blocks(packet):
        vals = lambda n: [show(f) for f in b if f.get("name") == n]
        btype = vals("pn_io.block_type")
        if not btype:
            continue
        if btype[0] == 0x0104:
            mods = vals("pn_io.module_ident_number")
            slot = vals("pn_io.slot_nr")
            subs = list(zip(vals("pn_io.subslot_nr"), vals("pn_io.submodule_ident_number")))
            lengths = vals("pn_io.submodule_data_length")
            got_esmb.append((slot, mods, subs, lengths))
        elif btype[0] == 0x0102:
            entries = []
            slot = sub = None
            for f in b:
                n = f.get("name")
                if n == "pn_io.slot_nr":
                    slot = show(f)
                elif n == "pn_io.subslot_nr":
                    sub = show(f)
                elif n == "pn_io.io_data_object.frame_offset":
                    entries.append(("data", slot, sub, show(f)))
                elif n == "pn_io.iocs_frame_offset":
                    entries.append(("iocs", slot, sub, show(f)))
            got_iocr[vals("pn_io.iocr_type")[0]] = sorted(entries)
    # The access point's slot holds the access point's own ident (from its
    # description); every other slot the network file's numbers.
    if len(got_esmb) != len(esmb):
        problems.append("%s: %d expected-submodule blocks, the network file has %d slots with a module"
                        % (where, len(got_esmb), len(esmb)))
    for k, ((slot, ident, subs), got) in enumerate(zip(esmb, got_esmb)):
        g_slot, g_mods, g_subs, g_lengths = got
        n_api = max(1, len(g_slot))
        if k > 0 and (set(g_slot) != {slot} or set(g_mods) != {ident}):
            problems.append("%s, slot %d: dissected slot %s, module ident %s; the network file has %d, 0x%X"
                            % (where, slot, g_slot, [hex(x) for x in g_mods], slot, ident))
        want_subs = [(s, i) for s, i, _l, _m in subs] * n_api
        if g_subs != want_subs:
            problems.append("%s, slot %d: dissected subslots %s; the network file has %s" % (where, slot, g_subs,
                                                                                              want_subs))
        want_len = []
        for _s, _i, l, m in subs:
            if l > 0 or m == 0:
                want_len.append(l)
            if m > 0:
                want_len.append(m)
        if g_lengths != want_len * n_api:
            problems.append("%s, slot %d: dissected data lengths %s; the network file has %s"
                            % (where, slot, g_lengths, want_len * n_api))
    if inp or out:
        if got_iocr.get(1) != inp:
            problems.append("%s: input IOCR %s; the network file gives %s" % (where, got_iocr.get(1), inp))
        if got_iocr.get(2) != out:
            problems.append("%s: output IOCR %s; the network file gives %s" % (where, got_iocr.get(2), out))
    elif got_iocr:
        problems.append("%s: IOCR blocks for a device without usable subslots" % where)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("project")
    ap.add_argument("--keep", help="write the capture file here")
    a = ap.parse_args()
    with open(os.path.join(a.project, "bin", "bank2.bin"), "rb") as f:
        bank = f.read()
    section = read_section(bank)
    network = ET.parse(os.path.join(a.project, "PROFINET_Master_Network.xml")).getroot().find("Network")
    devices = list(network) if network is not None else []

    frames, positions = [], []
    for p, d in enumerate(section):
        if not d["esmb"] and not d["iocr"]:
            continue
        blocks = [ar_block(devices[p].get("NameOfStation") or "")]
        for fields_, data in d["iocr"]:
            blocks.append(iocr_block(fields_, data, max(40, d["len_in"] if fields_[1] == 1 else d["len_out"])))
        for apis, data in d["esmb"]:
            blocks.append(esmb_block(apis, data))
        frames.append(frame(connect_request(blocks)))
        positions.append(p)
    if not frames:
        print("no device with connection records")
        return 0
    capture = a.keep or tempfile.NamedTemporaryFile(suffix=".pcap", delete=False).name
    write_pcap(capture, frames)
    pdml = subprocess.run(["tshark", "-r", capture, "-T", "pdml"],
                          capture_output=True, text=True, check=True).stdout
    if not a.keep:
        os.unlink(capture)
    packets = ET.fromstring(pdml).findall("packet")
    problems = []
    if len(packets) != len(frames):
        problems.append("tshark read %d of %d requests" % (len(packets), len(frames)))
    for p, packet in zip(positions, packets):
        if not any((pr.get("name") or "").startswith("pn_io") for pr in packet.findall("proto")):
            problems.append("device %d: the request was not dissected as PROFINET IO" % (p + 1))
            continue
        check_device(p, devices[p], section[p], packet, problems)
    for pr in problems:
        print(pr)
    print("%d devices checked, %d problems" % (len(frames), len(problems)))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
