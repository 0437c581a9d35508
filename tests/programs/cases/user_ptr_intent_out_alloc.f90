! INTENT(OUT) ALLOCATABLE dummies are deallocated on entry: plain arrays,
! OPTIONAL ones (present or absent) and arrays of a type with allocatable
! components; an unallocated actual stays as it is until the callee acts.
module user_ptr_io_alloc_mod
  implicit none
  type bag
    integer, allocatable :: items(:)
  end type bag
contains
  subroutine refill(a, n)
    integer, allocatable, intent(out) :: a(:)
    integer, intent(in) :: n
    integer :: i
    write(*,'(a,l2)') 'refill sees allocated', allocated(a)
    if (n > 0) then
      allocate(a(n))
      a = (/ (i * i, i = 1, n) /)
    end if
  end subroutine refill
  subroutine maybe(a, b)
    real, allocatable, intent(out) :: a(:,:)
    real, allocatable, intent(out), optional :: b(:)
    write(*,'(a,l2)') 'maybe a', allocated(a)
    if (present(b)) then
      write(*,'(a,l2)') 'maybe b', allocated(b)
      allocate(b(2))
      b = 7.5
    else
      write(*,'(a)') 'maybe b absent'
    end if
  end subroutine maybe
  subroutine new_bags(bs, n)
    type(bag), allocatable, intent(out) :: bs(:)
    integer, intent(in) :: n
    integer :: i
    write(*,'(a,l2)') 'new_bags sees allocated', allocated(bs)
    allocate(bs(n))
    do i = 1, n
      allocate(bs(i)%items(i))
      bs(i)%items = i
    end do
  end subroutine new_bags
end module user_ptr_io_alloc_mod

program user_ptr_intent_out_alloc
  use user_ptr_io_alloc_mod
  implicit none
  integer, allocatable :: a(:)
  real, allocatable :: m(:,:), v(:)
  type(bag), allocatable :: bs(:)
  integer :: i
  call refill(a, 4)
  write(*,'(a,4i4)') 'a', a
  call refill(a, 3)
  write(*,'(a,3i4)') 'a', a
  call refill(a, 0)
  write(*,'(a,l2)') 'a allocated', allocated(a)
  allocate(m(2,3), v(5))
  call maybe(m, v)
  write(*,'(a,l2,i3,2f5.1)') 'm/v', allocated(m), size(v), v
  allocate(m(1,1))
  call maybe(m)
  write(*,'(a,l2,l2)') 'm/v', allocated(m), allocated(v)
  call new_bags(bs, 2)
  write(*,'(a,i3,3i3)') 'bags', size(bs), (size(bs(i)%items), i = 1, 2)
  call new_bags(bs, 3)
  write(*,'(a,i3,6i3)') 'bags', size(bs), bs(3)%items
end program user_ptr_intent_out_alloc
