! Arrays of a type with allocatable components: an automatic array whose
! elements start unallocated at each call (and whose components go at
! exit), assumed-shape and adjustable dummies of the type, and INTENT(OUT)
! dummies (scalar, a strided section to an assumed-shape dummy, an
! adjustable one) whose allocated components are released on entry and
! which take the type's default values.
module owning_arrays
  implicit none
  type bag
    integer :: n = 5
    integer, allocatable :: v(:)
  end type bag
contains
  subroutine fill(b, n)
    integer, intent(in) :: n
    type(bag), intent(inout) :: b(:)
    integer :: i
    do i = 1, size(b)
      if (allocated(b(i)%v)) deallocate(b(i)%v)
      allocate(b(i)%v(n + i))
      b(i)%v = i
      b(i)%n = i
    end do
  end subroutine fill

  subroutine look(b, k)
    integer, intent(in) :: k
    type(bag), intent(in) :: b(k)
    print *, 'look', b(k)%n, size(b(k)%v), sum(b(1)%v)
  end subroutine look

  subroutine scratch(k)
    integer, intent(in) :: k
    type(bag) :: w(k)
    integer :: i
    print *, 'scratch', k, (allocated(w(i)%v), i = 1, k), w%n
    do i = 1, k
      allocate(w(i)%v(i))
      w(i)%v = 2 * i
    end do
    print *, sum(w(k)%v)
  end subroutine scratch

  subroutine clear(b)
    type(bag), intent(out) :: b
    print *, 'clear', b%n, allocated(b%v)
  end subroutine clear

  subroutine clear_all(b)
    type(bag), intent(out) :: b(:)
    integer :: i
    do i = 1, size(b)
      print *, 'clear_all', i, b(i)%n, allocated(b(i)%v)
    end do
    allocate(b(1)%v(1))
    b(1)%v = 42
  end subroutine clear_all

  subroutine clear_adj(b, n)
    integer, intent(in) :: n
    type(bag), intent(out) :: b(n)
    print *, 'clear_adj', b%n, allocated(b(1)%v), allocated(b(n)%v)
  end subroutine clear_adj
end module owning_arrays

program owning_structure_arrays
  use owning_arrays
  implicit none
  type(bag) :: arr(3), x, y(4)
  integer :: i
  call fill(arr, 2)
  call look(arr, 3)
  print *, arr(2)%v
  call scratch(2)
  call scratch(3)
  x%n = 1
  allocate(x%v(3))
  call clear(x)
  print *, x%n, allocated(x%v)
  do i = 1, 4
    y(i)%n = i
    allocate(y(i)%v(i))
  end do
  call clear_all(y(1:4:2))
  print *, y%n, (allocated(y(i)%v), i = 1, 4), y(1)%v
  call clear_adj(y(2:3), 2)
  print *, y%n, (allocated(y(i)%v), i = 1, 4)
end program owning_structure_arrays
