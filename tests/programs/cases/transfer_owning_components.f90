! TRANSFER into a type with allocatable components. The result has
! SOURCE's bytes: from SOURCE of MOLD's type each element SOURCE fills
! holds its components and takes copies of its own, released after the
! statement; the components of the other elements (past SOURCE's bytes,
! or of a SOURCE of another type) are unallocated. Every statement runs
! twice over the same sources, which are released at the end. A scalar
! MOLD of derived type gives a result of its whole size.
! gfortran 12 copies the components shallow (the results share the
! sources' storage: "kept" would show -1 and the second pass reads freed
! storage); the expected output is worked out by hand.
module transfer_owning_types
  implicit none
  type bag
    integer :: n
    integer, allocatable :: v(:)
  end type bag
  type holder
    type(bag), allocatable :: parts(:)
    integer :: tag
  end type holder
  type wide
    integer :: a(20)
  end type wide
contains
  subroutine show(label, a)
    character(len=*), intent(in) :: label
    type(bag), intent(in) :: a(:)
    integer :: k
    write (*, '(a8)', advance='no') label
    do k = 1, size(a)
      if (allocated(a(k)%v)) then
        write (*, '(i5,i3,i6)', advance='no') a(k)%n, size(a(k)%v), sum(a(k)%v)
      else
        write (*, '(i5,a9)', advance='no') a(k)%n, '    none'
      end if
    end do
    write (*, '()')
  end subroutine show
end module transfer_owning_types

program transfer_owning_components
  use transfer_owning_types
  implicit none
  type(bag) :: bags(3), x(3), y, x4(4)
  type(holder) :: h(2), g(2)
  integer, allocatable :: words(:)
  type(wide) :: p(2), q
  integer :: i, pass, n, per
  n = 2
  do i = 1, 3
    bags(i)%n = i
    allocate (bags(i)%v(i))
    bags(i)%v = 10 * i
  end do
  do pass = 1, 2
    x = transfer(bags, x)
    bags(1)%v = -1
    call show('kept', x)
    bags(1)%v = 10
    y = transfer(bags(3), y)
    call show('scalar', (/ y /))
    call show('actual', transfer(bags(2:3), x))
    call show('size', transfer(bags, x, n))
    ! SIZE past SOURCE's elements: the last one holds no storage.
    x4 = transfer(bags, x4, 4)
    x4(4)%n = 0
    call show('past', x4)
    x(1:1) = transfer(y, x)
    call show('one', x(1:1))
    ! A scalar result given to every element of an array.
    x = transfer(bags(1), bags(2))
    call show('each', x)
    ! From INTEGER words: the components name no storage.
    per = size(transfer(bags(1), (/ 0 /)))
    allocate (words(2 * per))
    words = 0
    words(1) = 5
    words(per + 1) = 6
    x(1:2) = transfer(words, x(1:2))
    call show('words', x(1:2))
    deallocate (words)
    ! Components that hold structures owning storage in turn.
    do i = 1, 2
      allocate (h(i)%parts(i))
      h(i)%parts = bags(1:i)
      h(i)%tag = i
    end do
    g = transfer(h, g)
    h(1)%parts(1)%v = -5
    call show('nested', g(1)%parts)
    call show('nested', g(2)%parts)
    do i = 1, 2
      deallocate (h(i)%parts)
    end do
  end do
  do i = 1, 3
    deallocate (bags(i)%v)
  end do
  ! A scalar of a type without allocatable components, larger than any
  ! intrinsic type: all its bytes.
  do i = 1, 2
    p(i)%a = (/ (100 * i + n, n = 1, 20) /)
  end do
  q = transfer(p(2), q)
  print '(a, 2i5)', 'wide', q%a(1), q%a(20)
  print '(a, 2l2)', 'released', allocated(bags(1)%v), allocated(h(1)%parts)
end program transfer_owning_components
