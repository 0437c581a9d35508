! Assumed-shape INTENT(OUT) dummies of a type with default initialisation
! take the default values in each element of the actual, also when the
! actual is a strided or two-dimensional section (the other elements keep
! theirs); an absent OPTIONAL one is left alone.
module point_defaults
  implicit none
  type point
    integer :: x = 7
    real :: y = 1.5
    character(len=4) :: tag = 'dddd'
  end type point
contains
  subroutine reset(p)
    type(point), intent(out) :: p(:)
    print *, 'reset', size(p)
  end subroutine reset

  subroutine reset2(p, q)
    type(point), intent(out) :: p(:, :)
    type(point), intent(out), optional :: q(:)
    print *, 'reset2', shape(p), present(q)
  end subroutine reset2
end module point_defaults

program intent_out_default_sections
  use point_defaults
  implicit none
  type(point) :: a(6), m(3, 4)
  integer :: i, j
  do i = 1, 6
    a(i)%x = i
    a(i)%y = real(i)
    a(i)%tag = 'aaaa'
  end do
  call reset(a(2:6:2))
  print *, a%x
  print *, a%y
  print *, a%tag
  do j = 1, 4
    do i = 1, 3
      m(i, j)%x = 10 * i + j
    end do
  end do
  call reset2(m(1:3:2, 2:4))
  do i = 1, 3
    print *, m(i, :)%x
  end do
  call reset(a)
  print *, a%x
end program intent_out_default_sections
