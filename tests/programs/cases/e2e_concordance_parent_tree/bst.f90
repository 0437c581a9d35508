! A binary search tree of words with counts; nodes keep their parent.
module bst
  implicit none
  private
  integer, parameter, public :: wl = 16
  type, public :: node
    character(len=wl) :: key = ' '
    integer :: count = 0
    type(node), pointer :: left => null(), right => null(), up => null()
  end type node
  type, public :: tree
    type(node), pointer :: root => null()
    integer :: size = 0
  end type tree
  public :: insert, lookup, inorder, height, first, successor, remove, destroy, level_counts
contains
  recursive subroutine insert_at(p, parent, key, t)
    type(node), pointer :: p
    type(node), pointer :: parent
    character(len=*), intent(in) :: key
    type(tree), intent(inout) :: t
    if (.not. associated(p)) then
      allocate (p)
      p%key = key
      p%count = 1
      p%up => parent
      t%size = t%size + 1
    else if (key < p%key) then
      call insert_at(p%left, p, key, t)
    else if (key > p%key) then
      call insert_at(p%right, p, key, t)
    else
      p%count = p%count + 1
    end if
  end subroutine insert_at
  subroutine insert(t, key)
    type(tree), intent(inout) :: t
    character(len=*), intent(in) :: key
    type(node), pointer :: none
    nullify (none)
    call insert_at(t%root, none, key, t)
  end subroutine insert
  function lookup(t, key) result(p)
    type(tree), intent(in) :: t
    character(len=*), intent(in) :: key
    type(node), pointer :: p
    p => t%root
    do while (associated(p))
      if (key == p%key) exit
      if (key < p%key) then
        p => p%left
      else
        p => p%right
      end if
    end do
  end function lookup
  recursive subroutine inorder(p, words, counts, n)
    type(node), pointer :: p
    character(len=*), intent(inout) :: words(:)
    integer, intent(inout) :: counts(:), n
    if (.not. associated(p)) return
    call inorder(p%left, words, counts, n)
    n = n + 1
    words(n) = p%key
    counts(n) = p%count
    call inorder(p%right, words, counts, n)
  end subroutine inorder
  recursive integer function height(p) result(h)
    type(node), pointer :: p
    if (.not. associated(p)) then
      h = 0
    else
      h = 1 + max(height(p%left), height(p%right))
    end if
  end function height
  recursive subroutine level_counts(p, depth, lev)
    type(node), pointer :: p
    integer, intent(in) :: depth
    integer, intent(inout) :: lev(:)
    if (.not. associated(p)) return
    lev(depth) = lev(depth) + 1
    call level_counts(p%left, depth + 1, lev)
    call level_counts(p%right, depth + 1, lev)
  end subroutine level_counts
  function first(p) result(q)
    type(node), pointer :: p, q
    q => p
    if (.not. associated(q)) return
    do while (associated(q%left))
      q => q%left
    end do
  end function first
  function successor(p) result(q)
    type(node), pointer :: p, q, c
    if (associated(p%right)) then
      q => first(p%right)
      return
    end if
    c => p
    q => p%up
    do while (associated(q))
      if (.not. associated(q%right, c)) exit
      c => q
      q => q%up
    end do
  end function successor
  ! Unlink node p (found in t) and free it.
  recursive subroutine remove(t, p)
    type(tree), intent(inout) :: t
    type(node), pointer :: p
    type(node), pointer :: s, child
    if (associated(p%left) .and. associated(p%right)) then
      s => first(p%right)
      p%key = s%key
      p%count = s%count
      call remove(t, s)
      return
    end if
    if (associated(p%left)) then
      child => p%left
    else
      child => p%right
    end if
    if (associated(child)) child%up => p%up
    if (.not. associated(p%up)) then
      t%root => child
    else if (associated(p%up%left, p)) then
      p%up%left => child
    else
      p%up%right => child
    end if
    deallocate (p)
    t%size = t%size - 1
  end subroutine remove
  recursive subroutine destroy(p)
    type(node), pointer :: p
    if (.not. associated(p)) return
    call destroy(p%left)
    call destroy(p%right)
    deallocate (p)
  end subroutine destroy
end module bst
