module bst_mod
  implicit none
  type tnode
    integer :: key
    character(len=8) :: name
    type(tnode), pointer :: left => null(), right => null()
  end type tnode
contains
  recursive subroutine insert(t, k, nm)
    type(tnode), pointer :: t
    integer, intent(in) :: k
    character(len=*), intent(in) :: nm
    if (.not. associated(t)) then
      allocate(t)
      t%key = k
      t%name = nm
    else if (k < t%key) then
      call insert(t%left, k, nm)
    else if (k > t%key) then
      call insert(t%right, k, nm)
    else
      t%name = nm
    end if
  end subroutine insert
  recursive subroutine inorder(t)
    type(tnode), pointer :: t
    if (associated(t)) then
      call inorder(t%left)
      write(*,'(i4,1x,a)') t%key, trim(t%name)
      call inorder(t%right)
    end if
  end subroutine inorder
  recursive integer function depth(t) result(d)
    type(tnode), pointer :: t
    if (.not. associated(t)) then
      d = 0
    else
      d = 1 + max(depth(t%left), depth(t%right))
    end if
  end function depth
  recursive integer function countn(t) result(c)
    type(tnode), pointer :: t
    c = 0
    if (associated(t)) c = 1 + countn(t%left) + countn(t%right)
  end function countn
  function find(t, k) result(p)
    type(tnode), pointer :: t
    integer, intent(in) :: k
    type(tnode), pointer :: p
    p => t
    do while (associated(p))
      if (k == p%key) return
      if (k < p%key) then
        p => p%left
      else
        p => p%right
      end if
    end do
  end function find
  recursive subroutine destroy(t)
    type(tnode), pointer :: t
    if (.not. associated(t)) return
    call destroy(t%left)
    call destroy(t%right)
    deallocate(t)
    nullify(t)
  end subroutine destroy
  recursive subroutine sumkeys(t, s)
    type(tnode), pointer :: t
    integer, intent(inout) :: s
    if (.not. associated(t)) return
    s = s + t%key
    call sumkeys(t%left, s)
    call sumkeys(t%right, s)
  end subroutine sumkeys
end module bst_mod

program user_ptr_bst
  use bst_mod
  implicit none
  type(tnode), pointer :: root, hit
  integer :: keys(9) = (/ 50, 30, 70, 20, 40, 60, 80, 35, 65 /)
  character(len=8) :: names(9)
  integer :: i, s
  data names /'fifty', 'thirty', 'seventy', 'twenty', 'forty', 'sixty', 'eighty', 'thirty5', 'sixty5'/
  root => null()
  do i = 1, size(keys)
    call insert(root, keys(i), names(i))
  end do
  call insert(root, 40, 'FORTY')
  call inorder(root)
  write(*,'(a,i3,a,i3)') 'depth', depth(root), ' count', countn(root)
  hit => find(root, 65)
  if (associated(hit)) write(*,'(a,a)') 'found 65: ', trim(hit%name)
  hit => find(root, 66)
  write(*,'(a,l2)') 'found 66:', associated(hit)
  s = 0
  call sumkeys(root, s)
  write(*,'(a,i6)') 'sum', s
  write(*,'(a,l2,l2)') 'left leaf', associated(root%left%left%left), associated(root%left%right%left)
  call destroy(root%left)
  write(*,'(a,i3)') 'after prune', countn(root)
  call destroy(root)
  write(*,'(a,l2)') 'root gone', associated(root)
end program user_ptr_bst
