! A module with an ALLOCATABLE array, a POINTER and a TARGET, and
! procedures that allocate, point and take ALLOCATABLE/POINTER dummies.
module store
  integer, allocatable :: items(:)
  real, pointer :: cursor
  real, target :: slots(4)
  integer :: filled = 0
contains
  subroutine grow(n)
    integer, intent(in) :: n
    integer :: i
    if (allocated(items)) deallocate(items)
    allocate(items(n))
    do i = 1, n
      items(i) = i * i
    end do
    filled = n
  end subroutine
  subroutine point_at(k)
    integer, intent(in) :: k
    cursor => slots(k)
  end subroutine
  subroutine refill(a, m)
    integer, allocatable :: a(:)
    integer, intent(in) :: m
    if (allocated(a)) deallocate(a)
    allocate(a(m))
    a = 7
  end subroutine
  subroutine aim(p, t)
    real, pointer :: p
    real, target :: t
    p => t
  end subroutine
end module
