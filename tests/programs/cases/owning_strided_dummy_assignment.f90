! Assignments to strided arrays (assumed-shape dummies of sections with
! negative strides, a pointer to a section) of a type with ALLOCATABLE
! components, their right sides reading the target in another order.
module owning_strided
  implicit none
  type item
    integer :: n
    integer, allocatable :: v(:)
  end type
contains
  subroutine show(tag, a)
    character(*), intent(in) :: tag
    type(item), intent(in) :: a(:)
    integer :: k
    write (*, '(a5)', advance='no') tag
    do k = 1, size(a)
      write (*, '(2i4)', advance='no') a(k)%n, sum(a(k)%v)
    end do
    write (*, *)
  end subroutine
  subroutine fill(a, m)
    type(item), intent(inout) :: a(:)
    integer, intent(in) :: m
    integer :: k
    do k = 1, size(a)
      a(k)%n = m*k
      if (allocated(a(k)%v)) deallocate (a(k)%v)
      allocate (a(k)%v(k)); a(k)%v = m*k
    end do
  end subroutine
  subroutine work(a)
    type(item), intent(inout) :: a(:)
    type(item) :: b(size(a))
    call fill(a, 1); a = merge(a, a(size(a):1:-1), a%n > 2); call show('mrg', a)
    call fill(a, 1); a = merge(a(size(a):1:-1), a, a%n > 2); call show('mrg2', a)
    call fill(a, 1); call fill(b, 10); a = b; call show('whole', a)
    call fill(a, 1); a = a(size(a):1:-1); call show('rev', a)
    call fill(a, 1); a = cshift(a, 1); call show('csh', a)
    call fill(a, 1); a = eoshift(a, 1, item(0, (/7/))); call show('eos', a)
    call fill(a, 1); a(1:2) = pack(a, a%n > 2); call show('pack', a)
    call fill(a, 1); a(2:4) = a(1:3); call show('sec', a)
  end subroutine
  subroutine work2(b)
    type(item), intent(inout) :: b(:, :)
    integer :: i, j
    do j = 1, 2
      do i = 1, 2
        b(i, j)%n = 10*i + j
        allocate (b(i, j)%v(i)); b(i, j)%v = j
      end do
    end do
    b = transpose(b)
    print '(a5,8i4)', 'tr', ((b(i, j)%n, sum(b(i, j)%v), i = 1, 2), j = 1, 2)
  end subroutine
end module owning_strided
program owning_strided_dummy_assignment
  use owning_strided
  type(item) :: ys(6), zs(3, 3)
  type(item), pointer :: q(:)
  type(item), target :: ts(6)
  call fill(ys, 10)
  call work(ys(5:2:-1))
  call show('ys', ys)
  call work(ys(1:4))
  call work2(zs(3:1:-2, 3:1:-2))
  call fill(ts, 1)
  q => ts(6:1:-2)
  q = ys(1:3)
  call show('ptr', ts)
end program owning_strided_dummy_assignment
