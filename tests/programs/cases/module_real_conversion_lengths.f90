! Module procedures whose CHARACTER result or dummy length converts REAL
! dummies with INT, NINT, CEILING and FLOOR: a gauge of ceiling(x) +
! nint(x / 2) marks, a pad of a floor and an int; the USE in the main
! program takes them.
module real_lengths
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  function gauge(x) result(s)
    real, intent(in) :: x
    character(len=ceiling(x) + nint(x / 2)) :: s
    s = repeat('|', len(s))
  end function
  function pad(a, b) result(s)
    real(dp), intent(in) :: a, b
    character(len=floor(b - a) + int(a * 2.5)) :: s
    s = repeat('.', len(s))
  end function
  subroutine tick(x, c)
    real, intent(in) :: x
    character(len=nint(x)) :: c
    c = repeat('^', len(c))
  end subroutine
end module

program real_conversion_lengths
  use real_lengths
  implicit none
  character(len=6) :: c
  write (*, '(a, a, i3)') gauge(3.2), '/', len(gauge(3.2))
  write (*, '(a, a, i3)') gauge(4.9), '/', len(gauge(4.9))
  write (*, '(a, a, i3)') pad(1.5_dp, 4.75_dp), '/', len(pad(1.5_dp, 4.75_dp))
  c = ' '
  call tick(2.6, c(1:3))
  write (*, '(a, a)') c, '|'
  write (*, '(i3)') len(gauge(1.0) // pad(0.5_dp, 2.0_dp))
end program
