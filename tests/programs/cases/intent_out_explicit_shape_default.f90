! INTENT(OUT) dummies of explicit constant shape whose type has default
! initialization (nested, partial, POINTER => NULL()) or ALLOCATABLE
! components take their defaults on entry.
module explicit_out_types
  type inner
    integer :: a = 3
    real :: r
    integer, pointer :: q => null()
  end type
  type outer
    type(inner) :: x(2)
    character(len=3) :: s = 'abc'
    integer, allocatable :: w(:)
  end type
contains
  subroutine reset(v)
    type(inner), intent(out) :: v(2)
    write(*,'(2i3,2l2)') v%a, associated(v(1)%q), associated(v(2)%q)
    v(2)%a = 9
  end subroutine
  subroutine reset2(v, k)
    type(outer), intent(out) :: v(2, 2)
    integer, optional, intent(out) :: k
    write(*,'(4(2i3,1x,a,l2))') (v(i, 1)%x%a, v(i, 1)%s, allocated(v(i, 1)%w), i = 1, 2), &
      (v(i, 2)%x%a, v(i, 2)%s, allocated(v(i, 2)%w), i = 1, 2)
    if (present(k)) k = 1
  end subroutine
end module
program intent_out_explicit_default
  use explicit_out_types
  type(inner) :: t(3)
  type(outer) :: o(5)
  integer, target :: z = 5
  integer :: i
  do i = 1, 3
    t(i)%a = -i; t(i)%r = 1.; t(i)%q => z
  end do
  call reset(t(2:3))
  write(*,'(3i3,3l2)') t%a, (associated(t(i)%q), i = 1, 3)
  do i = 1, 5
    o(i)%x%a = 10 * i; o(i)%s = 'zzz'
    allocate(o(i)%w(i)); o(i)%w = i
  end do
  call reset2(o(2:5))
  write(*,'(5(2i4,1x,a,l2))') (o(i)%x%a, o(i)%s, allocated(o(i)%w), i = 1, 5)
end program
