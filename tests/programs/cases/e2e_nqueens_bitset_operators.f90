module bitset_mod
  implicit none
  integer, parameter :: wbits = 31
  type bitset
    integer :: nbits = 0
    integer :: w(0:7) = 0
  end type bitset
  interface operator(.and.)
    module procedure set_and
  end interface
  interface operator(.or.)
    module procedure set_or
  end interface
  interface operator(.in.)
    module procedure set_has
  end interface
contains
  elemental function set_and(a, b) result(c)
    type(bitset), intent(in) :: a, b
    type(bitset) :: c
    c%nbits = max(a%nbits, b%nbits)
    c%w = iand(a%w, b%w)
  end function set_and
  elemental function set_or(a, b) result(c)
    type(bitset), intent(in) :: a, b
    type(bitset) :: c
    c%nbits = max(a%nbits, b%nbits)
    c%w = ior(a%w, b%w)
  end function set_or
  subroutine set_put(s, i)
    type(bitset), intent(inout) :: s
    integer, intent(in) :: i
    s%w(i/wbits) = ibset(s%w(i/wbits), mod(i,wbits))
    s%nbits = max(s%nbits, i+1)
  end subroutine set_put
  subroutine set_drop(s, i)
    type(bitset), intent(inout) :: s
    integer, intent(in) :: i
    s%w(i/wbits) = ibclr(s%w(i/wbits), mod(i,wbits))
  end subroutine set_drop
  logical function set_has(i, s)
    integer, intent(in) :: i
    type(bitset), intent(in) :: s
    set_has = btest(s%w(i/wbits), mod(i,wbits))
  end function set_has
  integer function popcount(s)
    type(bitset), intent(in) :: s
    integer :: k, x
    popcount = 0
    do k = 0, 7
      x = s%w(k)
      do while (x /= 0)
        x = iand(x, x - 1)
        popcount = popcount + 1
      end do
    end do
  end function popcount
  function set_string(s, n) result(str)
    type(bitset), intent(in) :: s
    integer, intent(in) :: n
    character(len=n) :: str
    integer :: i
    do i = 0, n - 1
      if (i .in. s) then
        str(i+1:i+1) = '1'
      else
        str(i+1:i+1) = '0'
      end if
    end do
  end function set_string
end module bitset_mod

module queens_mod
  implicit none
  integer :: nsol, first(16)
  logical :: have_first
contains
  ! Bitmask backtracking with integer masks.
  recursive subroutine place(n, row, cols, d1, d2, pos)
    integer, intent(in) :: n, row, cols, d1, d2
    integer, intent(inout) :: pos(:)
    integer :: avail, bit, c, full
    if (row == n) then
      nsol = nsol + 1
      if (.not. have_first) then
        first(1:n) = pos(1:n)
        have_first = .true.
      end if
      return
    end if
    full = ishft(1, n) - 1
    avail = iand(full, not(ior(cols, ior(d1, d2))))
    do while (avail /= 0)
      bit = iand(avail, -avail)
      avail = ieor(avail, bit)
      c = trailz(bit)
      pos(row+1) = c + 1
      call place(n, row+1, ior(cols,bit), ishft(ior(d1,bit),1), ishft(ior(d2,bit),-1), pos)
    end do
  end subroutine place

  integer function trailz(x)
    integer, intent(in) :: x
    integer :: y
    trailz = 0
    y = x
    do while (.not. btest(y, 0))
      y = ishft(y, -1)
      trailz = trailz + 1
    end do
  end function trailz
end module queens_mod

program nqueens
  use bitset_mod
  use queens_mod
  implicit none
  integer :: n, pos(16), i, j, k
  character(len=12) :: row
  type(bitset) :: primes, odds, both, sq(3)
  integer, parameter :: known(12) = (/ 1, 0, 0, 2, 10, 4, 40, 92, 352, 724, 2680, 14200 /)

  do n = 1, 12
    nsol = 0
    have_first = .false.
    call place(n, 0, 0, 0, 0, pos)
    write(*,'(a,i2,a,i6,a,l1)', advance='no') 'n=', n, ' solutions=', nsol, ' ok=', nsol == known(n)
    if (have_first) then
      write(*,'(a,12i3)') ' first:', first(1:n)
    else
      write(*,*)
    end if
  end do

  n = 8
  nsol = 0; have_first = .false.
  call place(n, 0, 0, 0, 0, pos)
  do i = 1, n
    row = repeat('.', n)
    row(first(i):first(i)) = 'Q'
    write(*,'(4x,a)') row(1:n)
  end do
  ! check the first solution: no two on a diagonal
  k = 0
  do i = 1, n
    do j = i + 1, n
      if (abs(first(i) - first(j)) == j - i) k = k + 1
    end do
  end do
  write(*,'(a,i0)') 'diagonal conflicts: ', k

  ! sieve into a bit set
  do i = 2, 200
    call set_put(primes, i)
  end do
  do i = 2, 14
    if (i .in. primes) then
      do j = i*i, 200, i
        call set_drop(primes, j)
      end do
    end if
  end do
  do i = 1, 200, 2
    call set_put(odds, i)
  end do
  both = primes .and. odds
  write(*,'(a,i0,a,i0,a,i0)') 'primes<=200: ', popcount(primes), '  odd: ', popcount(odds), &
       '  odd primes: ', popcount(both)
  write(*,'(a)') set_string(primes, 64)
  write(*,'(a)') set_string(primes .or. odds, 64)
  do k = 1, 3
    call set_put(sq(k), k*k)
    call set_put(sq(k), 10*k)
  end do
  sq = sq .or. sq(3:1:-1)
  do k = 1, 3
    write(*,'(i2,1x,a,i3)') k, set_string(sq(k), 32), popcount(sq(k))
  end do
  write(*,'(a,3l2)') 'word 1 of 62..64: ', (i .in. primes, i = 61, 63)
end program nqueens
