! Under -Cp8 a unit with an automatic object and a PURE or ELEMENTAL unit
! are not promoted by the entity digit (2050), nor an interface body of one:
! their REAL dummies keep their kind; the main program is promoted.
subroutine work(s, x)
  character(*) :: s
  real :: x
  real :: w(len(s))
  w = 1
  write (*, '(2I3)') kind(x), int(sum(w))
end subroutine

pure subroutine third(r, y)
  real(8), intent(out) :: r
  real, intent(in) :: y
  real :: t
  t = 1
  t = t / 3
  r = t + kind(y)
end subroutine

elemental subroutine fifth(r, y)
  real(8), intent(out) :: r
  real, intent(in) :: y
  real :: t
  t = 1
  t = t / 5
  r = t + kind(y)
end subroutine

program autodbl_unit_kinds
  interface
    elemental subroutine fifth(r, y)
      real(8), intent(out) :: r
      real, intent(in) :: y
    end subroutine
  end interface
  real(8) :: a, b
  real :: z, w
  z = 1
  w = 1
  call work('xy', z)
  call third(a, z)
  call fifth(b, w)
  write (*, '(2F20.16)') a, b
end program
