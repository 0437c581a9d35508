! Interface bodies of a module reach its users: the type of a function,
! keyword and OPTIONAL arguments, an assumed-shape dummy passed by
! descriptor, a subroutine, a generic of bodies and a renamed body.
module shapes
  implicit none
  interface
    integer function scaled(k, by)
      integer, intent(in) :: k
      integer, intent(in), optional :: by
    end function
    subroutine fill(a, v)
      real, intent(out) :: a(:)
      real, intent(in) :: v
    end subroutine
    real(8) function total(a)
      real, intent(in) :: a(:)
    end function
  end interface
  interface twice
    integer function twice_i(k)
      integer, intent(in) :: k
    end function
    real function twice_r(x)
      real, intent(in) :: x
    end function
  end interface
end module

module relay
  use shapes, only: times => scaled, total
end module

program main
  use shapes
  implicit none
  real :: a(4)
  print '(i0)', scaled(4)
  print '(i0)', scaled(4, 3)
  print '(i0)', scaled(by=2, k=7)
  call fill(a, 1.5)
  print '(4f6.2)', a
  call fill(v=2.0, a=a(2:3))
  print '(4f6.2)', a
  print '(f8.3)', total(a)
  print '(f8.3)', total(a(1:4:2))
  print '(i0)', twice(21)
  print '(f6.2)', twice(1.25)
  call again
end program

subroutine again
  use relay
  implicit none
  real :: b(3) = (/1.0, 2.0, 3.0/)
  print '(i0)', times(5, by=4)
  print '(f8.3)', total(b)
end subroutine

integer function scaled(k, by)
  integer, intent(in) :: k
  integer, intent(in), optional :: by
  if (present(by)) then
    scaled = k * by
  else
    scaled = k * 5
  end if
end function

subroutine fill(a, v)
  real, intent(out) :: a(:)
  real, intent(in) :: v
  integer :: i
  do i = 1, size(a)
    a(i) = v * i
  end do
end subroutine

real(8) function total(a)
  real, intent(in) :: a(:)
  total = sum(real(a, 8)) + size(a) / 1000d0
end function

integer function twice_i(k)
  integer, intent(in) :: k
  twice_i = 2 * k
end function

real function twice_r(x)
  real, intent(in) :: x
  twice_r = 2 * x
end function
