! Under -Cp a function reference passes its actuals as a CALL does: a
! local, an array element or a constant (signed ones too) given to a
! procedure without an interface body widens with the dummy it reaches (a
! negative value read whole), and a signed constant of a CALL does so
! through an interface body too. An intrinsic's arguments keep their kinds: m, passed only to
! IABS, stays INTEGER(4) (-Cp widens passed entities, not every one).
function twice(k)
  integer :: k, twice
  twice = 2 * k
end function

function half(x)
  real :: x, half
  half = x / 2
end function

subroutine show(k, x)
  integer :: k
  real :: x
  write (*, '(I12, F12.6)') k, x
end subroutine

program autodbl_function_actuals
  interface
    subroutine show(k, x)
      integer :: k
      real :: x
    end subroutine
  end interface
  integer :: kk = -2, twice, m
  real :: y, half, a(2)
  y = -3
  a = (/ 5.0, -8.0 /)
  m = 9
  write (*, '(3I12)') twice(kk), twice(-7), twice(+5)
  write (*, '(3F12.6)') half(y), half(-1.5), half(a(2))
  call show(-4, -2.5)
  call show(kk, y)
  write (*, '(2I12)') iabs(m), kind(m)
end program
