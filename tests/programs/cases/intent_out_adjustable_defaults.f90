! INTENT(OUT) adjustable dummies of a default-initialised type take the
! defaults in every element on entry, of one and two dimensions, and none
! when the extent is 0.
program intent_out_adjustable_defaults
  type t
    integer :: i = 5
    real :: x = 2.5
  end type t
  type(t) :: a(3), b(2, 2)
  a%i = 9
  a(2)%x = 7.0
  call reset(3, a)
  print *, a(3)%i, a(2)%x
  b%i = 1
  call reset_square(2, b)
  print *, b%i
  a%i = 4
  call reset(0, a)
  print *, a%i
contains
  subroutine reset(n, v)
    integer, intent(in) :: n
    type(t), intent(out) :: v(n)
    integer :: k
    do k = 1, n
      print *, v(k)%i, v(k)%x
    end do
  end subroutine reset
  subroutine reset_square(n, v)
    integer, intent(in) :: n
    type(t), intent(out) :: v(n, n)
    print *, v(1, 1)%i, v(n, n)%i
    v(1, 2)%i = 8
  end subroutine reset_square
end program intent_out_adjustable_defaults
