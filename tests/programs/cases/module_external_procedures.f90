! EXTERNAL procedures a module names reach its users with their types.
module procs
  type pair
    integer :: c
    real :: r
  end type
  type(pair), external :: pf2
  integer, external :: fg
  external gx
  real(8) gx
  external sx
  character(len=5), external :: cx
  ! PRIVATE ones: the user's own names of the same spelling are its own.
  integer, external, private :: pf
  external qx
  private qx
contains
  integer function twice_pf(k)
    integer k
    twice_pf = 2 * pf(k)
  end function
end module

! Under IMPLICIT NONE: a subroutine, a typed function; used in a subroutine.
module strict
  implicit none
  external tick
  real, external :: half
end module

! A module passes them on, renamed too.
module relay
  use procs, only: fg, triple => fg, sx
end module

program p
  use procs, only: fg, gx, sx, cx, twice_pf, triple => fg, pf2
  use relay, only: again => triple, s2 => sx
  implicit none
  integer :: pf = 7, qx = 8
  write (*, '(I4)') fg(2), triple(5), again(7)
  write (*, '(F8.3)') gx(1.25d0)
  write (*, '(A)') cx('ab')
  call sx(4)
  call s2(9)
  call apply(fg, 6)
  write (*, '(I4)') twice_pf(10), pf, qx
  call show_pair()
end program

! A function of a derived type; its user does not name the type.
subroutine show_pair()
  use procs, only: made => pf2
  write (*, '(I4, F6.2)') made(4)
end subroutine

function pf2(k)
  use procs, only: pair
  type(pair) :: pf2
  integer k
  pf2%c = k
  pf2%r = k / 2.0
end function

subroutine apply(f, k)
  use strict
  integer, external :: f
  integer k
  write (*, '(A, I4)') 'apply', f(k)
  call tick(half(3.0))
end subroutine

subroutine tick(x)
  real x
  write (*, '(A, F6.2)') 'tick', x
end subroutine

real function half(x)
  real x
  half = x / 2
end function

integer function fg(k)
  integer k
  fg = 3 * k
end function

real(8) function gx(x)
  real(8) x
  gx = x * 2
end function

character(len=5) function cx(s)
  character(len=*) s
  cx = s // '!'
end function

integer function pf(k)
  integer k
  pf = k + 1
end function

subroutine qx()
end subroutine

subroutine sx(k)
  integer k
  write (*, '(A, I4)') 'sx', k
end subroutine
