! The array functions of a type with allocatable components as actual
! arguments (to assumed-shape and explicit-shape dummies, of module and
! external procedures, and to other array functions), given arrays,
! sections and array constructors of such values. Each result element
! owns copies of its own, released after the statement: every statement
! runs twice, and the sources are released at the end. gfortran 12 frees
! storage twice here (from the constructor of m2 on); the expected output
! is worked out by hand.
module owning_actual_types
  implicit none
  type bag
    integer :: n
    integer, allocatable :: v(:)
  end type bag
  type holder
    type(bag), allocatable :: parts(:)
  end type holder
contains
  subroutine show(label, a)
    character(len=*), intent(in) :: label
    type(bag), intent(in) :: a(:)
    integer :: k
    write (*, '(a8)', advance='no') label
    do k = 1, size(a)
      if (allocated(a(k)%v)) then
        write (*, '(i4,i3,i5)', advance='no') a(k)%n, size(a(k)%v), sum(a(k)%v)
      else
        write (*, '(i4,a8)', advance='no') a(k)%n, '   none'
      end if
    end do
    write (*, '()')
  end subroutine show
  subroutine show3(label, a)
    character(len=*), intent(in) :: label
    type(bag), intent(in) :: a(3)
    call show(label, a)
  end subroutine show3
  subroutine show22(label, a)
    character(len=*), intent(in) :: label
    type(bag), intent(in) :: a(:, :)
    call show(label, reshape(a, (/ size(a) /)))
  end subroutine show22
  subroutine showh(label, a)
    character(len=*), intent(in) :: label
    type(holder), intent(in) :: a(:)
    integer :: k
    do k = 1, size(a)
      call show(label, a(k)%parts)
    end do
  end subroutine showh
  integer function total(a)
    type(bag), intent(in) :: a(:)
    integer :: k
    total = 0
    do k = 1, size(a)
      total = total + 100 * a(k)%n + sum(a(k)%v)
    end do
  end function total
end module owning_actual_types

subroutine show_external(a)
  use owning_actual_types
  implicit none
  type(bag) :: a(3)
  call show('extern', a)
end subroutine show_external

program owning_function_actuals
  use owning_actual_types
  implicit none
  type(bag) :: bags(3), m2(2, 2)
  type(holder) :: h(2)
  logical :: mask(3)
  integer :: i, n, pass
  n = 3
  mask = (/ .true., .false., .true. /)
  do i = 1, 3
    bags(i)%n = i
    allocate (bags(i)%v(i))
    bags(i)%v = 10 * i
  end do
  m2 = reshape((/ bags, bags(1) /), (/ 2, 2 /))
  do i = 1, 2
    allocate (h(i)%parts(i))
    h(i)%parts = bags(i:2 * i - 1)
  end do
  do pass = 1, 2
    call show('cshift', cshift(bags, 1))
    call show3('eshape', cshift(bags, -1))
    call show_external(eoshift(bags, 1, bags(1)))
    call show('merge', merge(bags, bags(3:1:-1), mask))
    call show('pack', pack(bags, mask))
    call show('spread', spread(bags(2), 1, 2))
    call show('unpack', unpack(bags(1:2), mask, bags(2)))
    call show22('transp', transpose(m2))
    call show('section', cshift(bags(3:1:-1), 1))
    call show('nested', cshift(cshift(bags, 1), 1))
    call showh('holder', cshift(h, 1))
    print '(a8, i6)', 'total', total(cshift(bags, 1))
    ! Given array constructors of such values.
    call show('ctor', cshift((/ bags(3), bags(1), bags(2) /), 1))
    call show3('ctor e', cshift((/ (bags(i), i = 1, n) /), 1))
    call show('ctor 2', cshift((/ bags, bags(1:n - 1) /), 2))
    call show('ctor s', eoshift((/ bag(1, (/ 1 /)), bag(2, (/ 2, 3 /)) /), 1, bag(9, (/ 9 /))))
    call show('reshape', reshape((/ bag(4, (/ 4 /)) /), (/ 3 /), (/ bags(3) /)))
  end do
  call show('source', bags)
  do i = 1, 3
    deallocate (bags(i)%v)
  end do
  do i = 1, 2
    deallocate (h(i)%parts)
  end do
  print '(a, 2l2)', 'released', allocated(bags(1)%v), allocated(h(1)%parts)
end program owning_function_actuals
