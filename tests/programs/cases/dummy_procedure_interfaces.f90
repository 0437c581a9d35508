! Calls through dummy procedures with interface bodies follow the bodies'
! dummies: assumed-shape arrays get descriptors, OPTIONAL arguments may be
! left out, keywords name the body's dummies; a dummy without an interface
! body is still called as before.
module dummy_calls
  implicit none
contains
  subroutine apply(g, v)
    interface
       subroutine g(x, scale)
         real, intent(inout) :: x(:)
         real, intent(in), optional :: scale
       end subroutine
    end interface
    real, intent(inout) :: v(:)
    call g(v)
    call g(v(1:size(v):2), 10.0)
    call g(scale=0.5, x=v(2:3))
  end subroutine
  real function reduce(f, v)
    interface
       real function f(x, w)
         real, intent(in) :: x(:,:)
         real, intent(in), optional :: w
       end function
    end interface
    real, intent(in) :: v(:,:)
    reduce = f(v) + f(w=2.0, x=v(2:, :))
  end function
  real function plain(h, a)
    real, external :: h
    real, intent(in) :: a
    plain = h(a) + h(2 * a)
  end function
end module

subroutine scale_all(x, scale)
  real, intent(inout) :: x(:)
  real, intent(in), optional :: scale
  if (present(scale)) then
     x = x * scale
  else
     x = x * 2
  end if
  write(*,'(I3,6F7.2)') size(x), x
end subroutine

real function weighted_sum(x, w)
  real, intent(in) :: x(:,:)
  real, intent(in), optional :: w
  weighted_sum = sum(x)
  if (present(w)) weighted_sum = w * weighted_sum
  write(*,'(2I3,F8.2)') shape(x), weighted_sum
end function

real function square(a)
  real, intent(in) :: a
  square = a * a
end function

program dummy_procedure_interfaces
  use dummy_calls
  implicit none
  interface
     subroutine scale_all(x, scale)
       real, intent(inout) :: x(:)
       real, intent(in), optional :: scale
     end subroutine
     real function weighted_sum(x, w)
       real, intent(in) :: x(:,:)
       real, intent(in), optional :: w
     end function
  end interface
  real, external :: square
  real :: v(5), m(3,2), r
  integer :: i
  v = (/ (real(i), i=1,5) /)
  call apply(scale_all, v)
  write(*,'(5F7.2)') v
  m = reshape((/ (real(i), i=1,6) /), (/3,2/))
  r = reduce(weighted_sum, m)
  write(*,'(F8.2)') r
  write(*,'(F8.2)') plain(square, 3.0)
end program
