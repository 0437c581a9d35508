module bit_kit
  implicit none
  private
  public :: popcount, gray, ungray, rotl, bitrev, parity, show_bits
  integer, parameter, public :: i1 = selected_int_kind(2), i2 = selected_int_kind(4), &
       i4 = selected_int_kind(9), i8 = selected_int_kind(18)

  interface popcount
    module procedure pop1, pop2, pop4, pop8
  end interface
  interface gray
    module procedure gray1, gray2, gray4, gray8
  end interface
  interface ungray
    module procedure ungray2, ungray4, ungray8
  end interface
  interface rotl
    module procedure rotl1, rotl4, rotl8
  end interface
  interface bitrev
    module procedure rev2, rev4
  end interface
contains
  elemental integer function pop1(x)
    integer(i1), intent(in) :: x
    integer :: i
    pop1 = 0
    do i = 0, bit_size(x) - 1
      if (btest(x, i)) pop1 = pop1 + 1
    end do
  end function pop1
  elemental integer function pop2(x)
    integer(i2), intent(in) :: x
    integer :: i
    pop2 = 0
    do i = 0, bit_size(x) - 1, 4
      pop2 = pop2 + sum_nibble(int(ibits(x, i, 4)))
    end do
  end function pop2
  elemental integer function pop4(x)
    integer(i4), intent(in) :: x
    integer(i4) :: v
    v = x
    pop4 = 0
    do while (v /= 0)
      v = iand(v, v - 1_i4)   ! wraps for the most negative value
      pop4 = pop4 + 1
    end do
  end function pop4
  elemental integer function pop8(x)
    integer(i8), intent(in) :: x
    pop8 = pop4(int(ibits(x, 0, 32), i4)) + pop4(int(ibits(x, 32, 32), i4))
  end function pop8
  elemental integer function sum_nibble(k)
    integer, intent(in) :: k
    integer, parameter :: table(0:15) = (/ 0,1,1,2,1,2,2,3,1,2,2,3,2,3,3,4 /)
    sum_nibble = table(k)
  end function sum_nibble

  elemental function gray1(x) result(g)
    integer(i1), intent(in) :: x
    integer(i1) :: g
    g = ieor(x, ishft(iand(x, 127_i1), -1))
    if (x < 0) g = ieor(g, ishft(1_i1, 6))
  end function gray1
  elemental function gray2(x) result(g)
    integer(i2), intent(in) :: x
    integer(i2) :: g
    g = ieor(x, ishft(x, -1))
  end function gray2
  elemental function gray4(x) result(g)
    integer(i4), intent(in) :: x
    integer(i4) :: g
    g = ieor(x, ishft(x, -1))
  end function gray4
  elemental function gray8(x) result(g)
    integer(i8), intent(in) :: x
    integer(i8) :: g
    g = ieor(x, ishft(x, -1))
  end function gray8

  elemental function ungray2(g) result(x)
    integer(i2), intent(in) :: g
    integer(i2) :: x
    integer :: s
    x = g
    s = 1
    do while (s < bit_size(g))
      x = ieor(x, ishft(x, -s))
      s = 2 * s
    end do
  end function ungray2
  elemental function ungray4(g) result(x)
    integer(i4), intent(in) :: g
    integer(i4) :: x
    integer :: s
    x = g
    s = 1
    do while (s < bit_size(g))
      x = ieor(x, ishft(x, -s))
      s = 2 * s
    end do
  end function ungray4
  elemental function ungray8(g) result(x)
    integer(i8), intent(in) :: g
    integer(i8) :: x
    integer :: s
    x = g
    s = 1
    do while (s < bit_size(g))
      x = ieor(x, ishft(x, -s))
      s = 2 * s
    end do
  end function ungray8

  elemental function rotl1(x, k) result(r)
    integer(i1), intent(in) :: x
    integer, intent(in) :: k
    integer(i1) :: r
    r = ishftc(x, modulo(k, 8))
  end function rotl1
  elemental function rotl4(x, k) result(r)
    integer(i4), intent(in) :: x
    integer, intent(in) :: k
    integer(i4) :: r
    r = ishftc(x, modulo(k, 32))
  end function rotl4
  elemental function rotl8(x, k) result(r)
    integer(i8), intent(in) :: x
    integer, intent(in) :: k
    integer(i8) :: r
    r = ishftc(x, modulo(k, 64) - 64)
  end function rotl8

  elemental function rev2(x) result(r)
    integer(i2), intent(in) :: x
    integer(i2) :: r
    integer :: i
    r = 0
    do i = 0, 15
      call mvbits(x, i, 1, r, 15 - i)
    end do
  end function rev2
  elemental function rev4(x) result(r)
    integer(i4), intent(in) :: x
    integer(i4) :: r
    integer :: i
    r = 0
    do i = 0, 31
      if (btest(x, i)) r = ibset(r, 31 - i)
    end do
  end function rev4

  elemental logical function parity(x)
    integer(i8), intent(in) :: x
    integer(i8) :: v
    v = ieor(x, ishft(x, -32))
    v = ieor(v, ishft(v, -16))
    v = ieor(v, ishft(v, -8))
    v = ieor(v, ishft(v, -4))
    v = ieor(v, ishft(v, -2))
    v = ieor(v, ishft(v, -1))
    parity = btest(v, 0)
  end function parity

  function show_bits(x, width) result(s)
    integer(i8), intent(in) :: x
    integer, intent(in) :: width
    character(len=width) :: s
    integer :: i
    do i = 1, width
      s(i:i) = merge('1', '0', btest(x, width - i))
    end do
  end function show_bits
end module bit_kit

program bit_tour
  use bit_kit
  implicit none
  integer(i1) :: b1(6)
  integer(i2) :: h(5)
  integer(i4) :: w(6), wr(6)
  integer(i8) :: q(5), gq(5)
  integer :: i, k
  integer(i2) :: codes(0:15)
  logical :: one_bit

  b1 = (/ 0_i1, 1_i1, 85_i1, 127_i1, -1_i1, -127_i1 - 1_i1 /)
  write (*, '("pop1: ",6i3)') popcount(b1)
  write (*, '("gray1:",6i5)') gray(b1)
  write (*, '("rotl1:",6i5)') rotl(b1, 3)
  write (*, '("rotr1:",6i5)') rotl(b1, -1)

  h = (/ 0_i2, 1_i2, 255_i2, -1_i2, -32767_i2 - 1_i2 /)
  write (*, '("pop2: ",5i3)') popcount(h)
  write (*, '("rev2: ",5i7)') bitrev(h)
  write (*, '("rev2 twice same: ",l1)') all(bitrev(bitrev(h)) == h)

  ! 4-bit Gray sequence: successive codes differ in one bit
  codes = gray((/ (int(i, i2), i = 0, 15) /))
  one_bit = .true.
  do i = 1, 15
    one_bit = one_bit .and. popcount(ieor(codes(i), codes(i - 1))) == 1
  end do
  write (*, '("gray4 seq:",16(1x,z1))') codes
  write (*, '("one bit apart: ",l1,"  round trip: ",l1)') one_bit, &
       all(ungray(codes) == (/ (int(i, i2), i = 0, 15) /))

  w = (/ 0, 1, -1, huge(0_i4), -huge(0_i4) - 1, 305419896 /)
  write (*, '("pop4: ",6i3)') popcount(w)
  wr = bitrev(w)
  write (*, '("rev4: ",6(1x,z8.8))') wr
  write (*, '("rotl4 by 8:",6(1x,z8.8))') rotl(w, 8)
  write (*, '("rotl4 by 40 = by 8: ",l1)') all(rotl(w, 40) == rotl(w, 8))
  write (*, '("ungray4(gray4): ",l1)') all(ungray(gray(w)) == w)

  q = (/ 0_i8, 1_i8, -1_i8, huge(0_i8), 81985529216486895_i8 /)
  gq = gray(q)
  write (*, '("pop8: ",5i3)') popcount(q)
  write (*, '("gray8: ",5(1x,z16))') gq
  write (*, '("ungray8 ok: ",l1)') all(ungray(gq) == q)
  write (*, '("parity: ",5l2)') parity(q)
  write (*, '("parity = pop mod 2: ",l1)') all(parity(q) .eqv. mod(popcount(q), 2) == 1)
  do k = -3, 67, 35
    write (*, '("rotl8 ",i3,": ",z16.16)') k, rotl(q(5), k)
  end do
  write (*, '("bits: ",a)') show_bits(q(5), 24)
  write (*, '("bits: ",a)') show_bits(int(b1(6), i8), 8)
  write (*, '("ibits hi: ",i0,1x,i0)') ibits(q(5), 56, 8), ibits(-1_i8, 60, 4)
  write (*, '("ishft out: ",i0,1x,i0,1x,i0)') ishft(1_i8, 63), ishft(-1_i8, -63), ishft(1_i4, 32)
end program bit_tour
