! Checksums and bit tricks on integers of several kinds.
module bitkit
  implicit none
  private
  integer, parameter, public :: i1 = selected_int_kind(2)
  integer, parameter, public :: i2 = selected_int_kind(4)
  integer, parameter, public :: i4 = selected_int_kind(9)
  integer, parameter, public :: i8 = selected_int_kind(18)
  integer(i8), parameter :: mask32 = 4294967295_i8
  integer(i8), save :: crc_table(0:255)
  logical, save :: table_ready = .false.
  public :: crc32, adler32, popcount, parity, reverse_bits, hex32, &
            swap_bytes16, pack_fields, unpack_field, bin_string, gray, ungray
contains
  subroutine make_table()
    integer(i8) :: c, poly
    integer :: n, k
    poly = 3988292384_i8
    do n = 0, 255
      c = int(n, i8)
      do k = 1, 8
        if (btest(c, 0)) then
          c = ieor(poly, ishft(c, -1))
        else
          c = ishft(c, -1)
        end if
      end do
      crc_table(n) = c
    end do
    table_ready = .true.
  end subroutine make_table

  function crc32(s) result(crc)
    character(len=*), intent(in) :: s
    integer(i8) :: crc
    integer :: i, idx
    if (.not. table_ready) call make_table()
    crc = mask32
    do i = 1, len(s)
      idx = int(iand(ieor(crc, int(ichar(s(i:i)), i8)), 255_i8))
      crc = ieor(crc_table(idx), ishft(crc, -8))
    end do
    crc = iand(ieor(crc, mask32), mask32)
  end function crc32

  function adler32(s) result(r)
    character(len=*), intent(in) :: s
    integer(i8) :: r
    integer(i8) :: a, b
    integer :: i
    a = 1; b = 0
    do i = 1, len(s)
      a = modulo(a + ichar(s(i:i)), 65521_i8)
      b = modulo(b + a, 65521_i8)
    end do
    r = ior(ishft(b, 16), a)
  end function adler32

  elemental integer function popcount(x)
    integer(i4), intent(in) :: x
    integer :: k
    popcount = 0
    do k = 0, bit_size(x) - 1
      if (btest(x, k)) popcount = popcount + 1
    end do
  end function popcount

  elemental logical function parity(x)
    integer(i4), intent(in) :: x
    parity = mod(popcount(x), 2) == 1
  end function parity

  function reverse_bits(x) result(r)
    integer(i4), intent(in) :: x
    integer(i4) :: r
    integer :: k
    r = 0
    do k = 0, 31
      if (btest(x, k)) r = ibset(r, 31 - k)
    end do
  end function reverse_bits

  function hex32(v) result(h)
    integer(i8), intent(in) :: v
    character(len=8) :: h
    character(len=16), parameter :: digits = '0123456789abcdef'
    integer :: k, d
    do k = 0, 7
      d = int(ibits(v, 4*k, 4))
      h(8-k:8-k) = digits(d+1:d+1)
    end do
  end function hex32

  function swap_bytes16(x) result(r)
    integer(i2), intent(in) :: x
    integer(i2) :: r
    r = 0_i2
    call mvbits(x, 0, 8, r, 8)
    call mvbits(x, 8, 8, r, 0)
  end function swap_bytes16

  ! day:5 bits, month:4 bits, year-1980:7 bits, as a FAT date
  function pack_fields(d, m, y) result(w)
    integer, intent(in) :: d, m, y
    integer(i4) :: w
    w = 0
    call mvbits(int(d, i4), 0, 5, w, 0)
    call mvbits(int(m, i4), 0, 4, w, 5)
    call mvbits(int(y - 1980, i4), 0, 7, w, 9)
  end function pack_fields

  integer function unpack_field(w, pos, len)
    integer(i4), intent(in) :: w
    integer, intent(in) :: pos, len
    unpack_field = ibits(w, pos, len)
  end function unpack_field

  function bin_string(x, nbits) result(s)
    integer(i4), intent(in) :: x
    integer, intent(in) :: nbits
    character(len=nbits) :: s
    integer :: k
    do k = 1, nbits
      if (btest(x, nbits - k)) then
        s(k:k) = '1'
      else
        s(k:k) = '0'
      end if
    end do
  end function bin_string

  elemental integer(i4) function gray(x)
    integer(i4), intent(in) :: x
    gray = ieor(x, ishft(x, -1))
  end function gray

  elemental integer(i4) function ungray(g)
    integer(i4), intent(in) :: g
    integer(i4) :: s
    ungray = g
    s = ishft(g, -1)
    do while (s /= 0)
      ungray = ieor(ungray, s)
      s = ishft(s, -1)
    end do
  end function ungray
end module bitkit
