module ntree
  implicit none
  type node_ptr
     type(node), pointer :: p => null()
  end type node_ptr
  type node
     character(len=8) :: name
     integer :: size = 0
     type(node_ptr), allocatable :: kids(:)
     integer :: nkids = 0
  end type node
contains
  function new_node(name, size) result(n)
    character(len=*), intent(in) :: name
    integer, intent(in) :: size
    type(node), pointer :: n
    allocate(n)
    n%name = name
    n%size = size
    allocate(n%kids(2))
  end function new_node
  subroutine add_kid(parent, kid)
    type(node), pointer :: parent, kid
    type(node_ptr), allocatable :: tmp(:)
    if (parent%nkids == size(parent%kids)) then
       allocate(tmp(2 * size(parent%kids)))
       tmp(1:parent%nkids) = parent%kids(1:parent%nkids)
       deallocate(parent%kids)
       allocate(parent%kids(size(tmp)))
       parent%kids = tmp
    end if
    parent%nkids = parent%nkids + 1
    parent%kids(parent%nkids)%p => kid
  end subroutine add_kid
  recursive integer function total(n) result(t)
    type(node), pointer :: n
    integer :: i
    t = n%size
    do i = 1, n%nkids
       t = t + total(n%kids(i)%p)
    end do
  end function total
  recursive subroutine show(n, depth)
    type(node), pointer :: n
    integer, intent(in) :: depth
    integer :: i
    print '(a,a,i6)', repeat('  ', depth), n%name, total(n)
    do i = 1, n%nkids
       call show(n%kids(i)%p, depth + 1)
    end do
  end subroutine show
  recursive subroutine destroy(n, count)
    type(node), pointer :: n
    integer, intent(inout) :: count
    integer :: i
    do i = 1, n%nkids
       call destroy(n%kids(i)%p, count)
    end do
    deallocate(n%kids)
    deallocate(n)
    count = count + 1
  end subroutine destroy
end module ntree

