! Initialised objects on both sides of the 512-byte layout threshold: in a
! main program, a subroutine, an equivalence class and a recursive unit.
program initialised_sizes
  implicit none
  integer(1) :: b511(511) = 5, b512(512) = 6, b513(513) = 7
  real(8) :: r63(63) = 1.5d0, r64(64) = 2.5d0
  integer :: d127(127), d128(128), d130(130)
  integer :: e(200), f(100)
  integer :: big(2000), i
  equivalence (e(1), f(1))
  data d127 /127*3/, d128 /128*4/, d130 /130*7/
  data e /200*9/
  write (*, '(8i4)') int(b511(1)), int(b511(511)), int(b512(1)), int(b512(512)), int(b513(1)), int(b513(513))
  write (*, '(4f6.2)') r63(1), r63(63), r64(1), r64(64)
  write (*, '(8i4)') d127(1), d127(127), d128(1), d128(128), d130(1), d130(130)
  write (*, '(8i4)') e(1), e(200), f(100)
  do i = 1, 2000
    big(i) = 1
  end do
  big(2000) = 2
  write (*, '(8i4)') big(1), big(2000)
  call sub
  call sub
  call rec(2)
contains
  recursive subroutine rec(n)
    integer, intent(in) :: n
    integer :: w(300) = 11
    w(n) = w(n) + 1
    if (n > 1) call rec(n - 1)
    if (n == 2) write (*, '(8i4)') w(1), w(2), w(300)
  end subroutine rec
end program initialised_sizes

subroutine sub
  implicit none
  integer :: s(127) = 1, t(128) = 2, u(1000) = 3
  integer :: v(500)
  save v
  data v /500*8/
  s(1) = s(1) + 1
  t(128) = t(128) + 1
  u(1000) = u(1000) + 1
  v(500) = v(500) + 1
  write (*, '(8i4)') s(1), s(127), t(1), t(128), u(1), u(1000), v(1), v(500)
end subroutine sub
