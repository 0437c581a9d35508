module q_mod
  implicit none
  type qnode
    real :: v
    type(qnode), pointer :: next => null()
  end type qnode
  type queue
    type(qnode), pointer :: head => null(), tail => null()
    integer :: n = 0
  end type queue
  type pair
    integer :: a
    integer, pointer :: b => null()
  end type pair
  type(pair), parameter :: zero_pair = pair(0, null())
contains
  subroutine enqueue(q, x)
    type(queue), intent(inout) :: q
    real, intent(in) :: x
    type(qnode), pointer :: nd
    allocate(nd)
    nd = qnode(x, null())
    if (associated(q%tail)) then
      q%tail%next => nd
    else
      q%head => nd
    end if
    q%tail => nd
    q%n = q%n + 1
  end subroutine enqueue
  real function dequeue(q)
    type(queue), intent(inout) :: q
    type(qnode), pointer :: nd
    nd => q%head
    dequeue = nd%v
    q%head => nd%next
    if (.not. associated(q%head)) nullify(q%tail)
    deallocate(nd)
    q%n = q%n - 1
  end function dequeue
  subroutine qsort_rec(a)
    real, intent(inout) :: a(:)
    call sort_part(a, 1, size(a))
  end subroutine qsort_rec
  recursive subroutine sort_part(a, lo, hi)
    real, intent(inout) :: a(:)
    integer, intent(in) :: lo, hi
    integer :: i, j
    real :: piv, t
    if (lo >= hi) return
    piv = a((lo + hi) / 2)
    i = lo; j = hi
    do
      do while (a(i) < piv)
        i = i + 1
      end do
      do while (a(j) > piv)
        j = j - 1
      end do
      if (i >= j) exit
      t = a(i); a(i) = a(j); a(j) = t
      i = i + 1; j = j - 1
    end do
    call sort_part(a, lo, j)
    call sort_part(a, j + 1, hi)
  end subroutine sort_part
end module q_mod

program user_ptr_queue
  use q_mod
  implicit none
  type(queue) :: q, qs(2)
  type(pair) :: pr(3)
  integer, target :: shared = 42
  real, allocatable, target :: buf(:)
  real, pointer :: view(:)
  integer :: i, st
  do i = 1, 7
    call enqueue(q, real(mod(i * 37, 11)) + 0.5)
  end do
  write(*,'(a,i3,2f6.2)') 'queue', q%n, q%head%v, q%tail%v
  write(*,'(a,l2)') 'third', associated(q%head%next%next)
  allocate(buf(q%n))
  i = 0
  do while (q%n > 0)
    i = i + 1
    buf(i) = dequeue(q)
  end do
  write(*,'(7f6.2)') buf
  write(*,'(a,2l2)') 'empty', associated(q%head), associated(q%tail)
  view => buf(2:6)
  call qsort_rec(view)
  write(*,'(7f6.2)') buf
  call qsort_rec(buf)
  write(*,'(7f6.2)') buf
  pr = zero_pair
  pr(2)%b => shared
  pr(3) = pr(2)
  pr(3)%a = 3
  pr(3)%b = pr(3)%b + 1
  write(*,'(a,3i4,i5)') 'pairs', pr%a, shared
  write(*,'(a,3l2)') 'assoc', (associated(pr(i)%b), i = 1, 3)
  nullify(pr(2)%b, pr(3)%b)
  write(*,'(a,3l2)') 'nullified', (associated(pr(i)%b), i = 1, 3)
  call enqueue(qs(1), 1.0)
  call enqueue(qs(2), 2.0)
  call enqueue(qs(2), 3.0)
  qs(1) = qs(2)
  write(*,'(a,2i3)') 'qs', qs%n
  write(*,'(a,f6.2)') 'deq', dequeue(qs(1))
  write(*,'(a,i3)') 'left', qs(1)%n
  write(*,'(a,f6.2,i3)') 'tail of 2', qs(2)%tail%v, qs(2)%n
  deallocate(buf, stat=st)
  write(*,'(a,i3,l2)') 'dealloc', st, allocated(buf)
  deallocate(buf, stat=st)
  write(*,'(a,l2)') 'twice fails', st /= 0
end program user_ptr_queue
