module lzw_codec
  implicit none
  private
  public :: lzw_encode, lzw_decode, pack_codes, unpack_codes, max_codes
  integer, parameter :: max_codes = 4096, hash_size = 5003
  integer, parameter, public :: byte = selected_int_kind(2)

contains

  ! codes 0..255 are single characters; new strings get 256, 257, ...
  subroutine lzw_encode(text, codes, ncodes)
    character(len=*), intent(in) :: text
    integer, intent(out) :: codes(:)
    integer, intent(out) :: ncodes
    integer :: hkey(0:hash_size - 1), hcode(0:hash_size - 1)
    integer :: prefix, ch, next_code, i, h, key
    ncodes = 0
    if (len(text) == 0) return
    hkey = -1
    next_code = 256
    prefix = iachar(text(1:1))
    do i = 2, len(text)
      ch = iachar(text(i:i))
      key = prefix * 256 + ch
      h = modulo(key * 31, hash_size)
      do
        if (hkey(h) == -1 .or. hkey(h) == key) exit
        h = modulo(h + 1, hash_size)
      end do
      if (hkey(h) == key) then
        prefix = hcode(h)
      else
        ncodes = ncodes + 1
        codes(ncodes) = prefix
        if (next_code < max_codes) then
          hkey(h) = key
          hcode(h) = next_code
          next_code = next_code + 1
        end if
        prefix = ch
      end if
    end do
    ncodes = ncodes + 1
    codes(ncodes) = prefix
  end subroutine lzw_encode

  subroutine lzw_decode(codes, text, tlen)
    integer, intent(in) :: codes(:)
    character(len=*), intent(out) :: text
    integer, intent(out) :: tlen
    integer :: pref(0:max_codes - 1), last(0:max_codes - 1), first(0:max_codes - 1)
    character(len=max_codes) :: buf
    integer :: next_code, k, old, code, n, c
    tlen = 0
    text = ' '
    if (size(codes) == 0) return
    do c = 0, 255
      pref(c) = -1; last(c) = c; first(c) = c
    end do
    next_code = 256
    old = codes(1)
    call emit(old)
    do k = 2, size(codes)
      code = codes(k)
      if (code < next_code) then
        if (next_code < max_codes) call add(old, first(code))
        call emit(code)
      else
        call add(old, first(old))
        call emit(code)
      end if
      old = code
    end do
  contains
    subroutine add(p, ch)
      integer, intent(in) :: p, ch
      pref(next_code) = p
      last(next_code) = ch
      first(next_code) = first(p)
      next_code = next_code + 1
    end subroutine add
    subroutine emit(cd)
      integer, intent(in) :: cd
      integer :: c2
      n = 0
      c2 = cd
      do while (c2 >= 0)
        n = n + 1
        buf(max_codes - n + 1:max_codes - n + 1) = achar(last(c2))
        c2 = pref(c2)
      end do
      text(tlen + 1:tlen + n) = buf(max_codes - n + 1:)
      tlen = tlen + n
    end subroutine emit
  end subroutine lzw_decode

  ! 12-bit codes packed little-endian into bytes
  subroutine pack_codes(codes, bytes, nbytes)
    integer, intent(in) :: codes(:)
    integer(byte), intent(out) :: bytes(:)
    integer, intent(out) :: nbytes
    integer :: bitpos, k, b, take, src, done
    integer :: acc
    bytes = 0_byte
    bitpos = 0
    do k = 1, size(codes)
      done = 0
      do while (done < 12)
        b = bitpos / 8 + 1
        take = min(8 - mod(bitpos, 8), 12 - done)
        src = ibits(codes(k), done, take)
        acc = iand(int(bytes(b)), 255)
        call mvbits(src, 0, take, acc, mod(bitpos, 8))
        bytes(b) = int(acc - merge(256, 0, acc > 127), byte)
        bitpos = bitpos + take
        done = done + take
      end do
    end do
    nbytes = (bitpos + 7) / 8
  end subroutine pack_codes

  subroutine unpack_codes(bytes, ncodes, codes)
    integer(byte), intent(in) :: bytes(:)
    integer, intent(in) :: ncodes
    integer, intent(out) :: codes(:)
    integer :: bitpos, k, got, take, b, v
    bitpos = 0
    do k = 1, ncodes
      codes(k) = 0
      got = 0
      do while (got < 12)
        b = bitpos / 8 + 1
        take = min(8 - mod(bitpos, 8), 12 - got)
        v = ibits(iand(int(bytes(b)), 255), mod(bitpos, 8), take)
        call mvbits(v, 0, take, codes(k), got)
        got = got + take
        bitpos = bitpos + take
      end do
    end do
  end subroutine unpack_codes
end module lzw_codec

program lzw_demo
  use lzw_codec
  implicit none
  character(len=*), parameter :: samples(4) = (/ &
       'TOBEORNOTTOBEORTOBEORNOT        ', &
       'abababababababababababababababab', &
       'the rain in spain falls mainly  ', &
       'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' /)
  character(len=3000) :: long_text, back
  integer :: codes(3000), codes2(3000), ncodes, nbytes, tlen, i, k
  integer(byte) :: packed(4600)
  integer :: sum8

  do i = 1, size(samples)
    call lzw_encode(trim(samples(i)), codes, ncodes)
    call pack_codes(codes(1:ncodes), packed, nbytes)
    call unpack_codes(packed(1:nbytes), ncodes, codes2)
    call lzw_decode(codes2(1:ncodes), back, tlen)
    write (*, '(i0,": ",i2," chars -> ",i2," codes, ",i2," bytes, same=",l1)') &
         i, len_trim(samples(i)), ncodes, nbytes, back(1:tlen) == trim(samples(i))
    write (*, '(3x,20(1x,i0))') codes(1:min(ncodes, 20))
  end do

  ! a longer text built from a word list, with repeats to compress
  long_text = ' '
  k = 0
  do i = 1, 150
    call append(word(mod(i * 7, 11) + 1))
  end do
  call lzw_encode(long_text(1:k), codes, ncodes)
  call pack_codes(codes(1:ncodes), packed, nbytes)
  sum8 = 0
  do i = 1, nbytes
    sum8 = mod(sum8 * 31 + iand(int(packed(i)), 255), 65521)
  end do
  call unpack_codes(packed(1:nbytes), ncodes, codes2)
  call lzw_decode(codes2(1:ncodes), back, tlen)
  write (*, '("long: ",i0," chars, ",i0," codes, ",i0," bytes, ratio ",f5.3)') &
       k, ncodes, nbytes, real(nbytes) / k
  write (*, '("long: round trip ",l1,", max code ",i0,", checksum ",i0)') &
       tlen == k .and. back(1:tlen) == long_text(1:k), maxval(codes(1:ncodes)), sum8
  write (*, '("codes same after unpack: ",l1)') all(codes(1:ncodes) == codes2(1:ncodes))
  write (*, '("high-bit bytes: ",i0)') count(packed(1:nbytes) < 0)
contains
  function word(j) result(w)
    integer, intent(in) :: j
    character(len=10) :: w
    character(len=10), parameter :: words(11) = (/ 'alpha     ', 'beta      ', &
         'gamma     ', 'delta     ', 'epsilon   ', 'zeta      ', 'eta       ', &
         'theta     ', 'iota      ', 'kappa     ', 'lambda    ' /)
    w = words(j)
  end function word
  subroutine append(w)
    character(len=*), intent(in) :: w
    long_text(k + 1:k + len_trim(w) + 1) = trim(w) // ' '
    k = k + len_trim(w) + 1
  end subroutine append
end program lzw_demo
