module pq_mod
  implicit none
  type node
    integer :: key
    character(len=8) :: tag
  end type node
  type pq
    type(node), pointer :: h(:) => null()
    integer :: n = 0
  end type pq
contains
  subroutine push(q, k, t)
    type(pq), intent(inout) :: q
    integer, intent(in) :: k
    character(len=*), intent(in) :: t
    type(node), pointer :: tmp(:)
    integer :: i, p
    type(node) :: x
    if (.not. associated(q%h)) allocate(q%h(2))
    if (q%n == size(q%h)) then
      allocate(tmp(2*size(q%h)))
      tmp(1:q%n) = q%h(1:q%n)
      deallocate(q%h)
      q%h => tmp
    end if
    q%n = q%n + 1
    q%h(q%n) = node(k, t)
    i = q%n
    do while (i > 1)
      p = i / 2
      if (q%h(p)%key <= q%h(i)%key) exit
      x = q%h(p); q%h(p) = q%h(i); q%h(i) = x
      i = p
    end do
  end subroutine push
  function pop(q) result(r)
    type(pq), intent(inout) :: q
    type(node) :: r, x
    integer :: i, c
    r = q%h(1)
    q%h(1) = q%h(q%n)
    q%n = q%n - 1
    i = 1
    do
      c = 2*i
      if (c > q%n) exit
      if (c < q%n) then
        if (q%h(c+1)%key < q%h(c)%key) c = c + 1
      end if
      if (q%h(i)%key <= q%h(c)%key) exit
      x = q%h(c); q%h(c) = q%h(i); q%h(i) = x
      i = c
    end do
  end function pop
end module pq_mod

module list_mod
  implicit none
  type lnode
    integer :: v
    type(lnode), pointer :: next => null()
  end type lnode
contains
  subroutine prepend(head, v)
    type(lnode), pointer :: head
    integer, intent(in) :: v
    type(lnode), pointer :: p
    allocate(p)
    p%v = v
    p%next => head
    head => p
  end subroutine prepend
  subroutine rev(head)
    type(lnode), pointer :: head
    type(lnode), pointer :: prev, cur, nxt
    nullify(prev)
    cur => head
    do while (associated(cur))
      nxt => cur%next
      cur%next => prev
      prev => cur
      cur => nxt
    end do
    head => prev
  end subroutine rev
  integer function length(head)
    type(lnode), pointer :: head
    type(lnode), pointer :: p
    length = 0
    p => head
    do while (associated(p))
      length = length + 1
      p => p%next
    end do
  end function length
end module list_mod

program heapq
  use pq_mod
  use list_mod
  implicit none
  type(pq) :: q
  type(node) :: e
  type(lnode), pointer :: head, p
  integer :: i, keys(11)
  integer, target :: arr(10)
  integer, pointer :: pa(:), ps
  character(len=8) :: t
  keys = (/ 50, 3, 17, 99, 1, 42, 8, 23, 77, 5, 3 /)
  do i = 1, size(keys)
    write(t, '(a,i2.2)') 'it', i
    call push(q, keys(i), t)
  end do
  write(*,'(a,i3,i3)') 'n cap', q%n, size(q%h)
  do while (q%n > 0)
    e = pop(q)
    write(*,'(i4,1x,a)') e%key, e%tag
  end do
  nullify(head)
  do i = 1, 6
    call prepend(head, i*i)
  end do
  call rev(head)
  p => head
  do while (associated(p))
    write(*,'(i4)', advance='no') p%v
    p => p%next
  end do
  write(*,*)
  write(*,'(a,i3)') 'len', length(head)
  arr = (/ (i, i=1,10) /)
  pa => arr(2:10:3)
  write(*,'(3i4)') pa
  pa = pa * 10
  write(*,'(10i4)') arr
  ps => arr(5)
  ps = -1
  write(*,'(a,i4,l2)') 'ps', arr(5), associated(ps, arr(5))
  write(*,'(a,3i3)') 'bounds', lbound(pa), ubound(pa), size(pa)
end program heapq
