! A binary search tree of keyed records with pointers, recursive walks,
! a generic insert and a user-defined assignment that deep-copies.
module tree_mod
  use kinds_base, only: wp, created, next_id
  implicit none
  private
  type, public :: node
    integer :: key
    real(wp) :: val
    integer :: id
    type(node), pointer :: left => null(), right => null()
  end type node
  type, public :: tree
    private
    type(node), pointer :: root => null()
    integer :: n = 0
  end type tree
  public :: insert, tree_size, tree_sum, inorder, depth, destroy, assignment(=), find
  interface insert
    module procedure insert_one, insert_many
  end interface
  interface assignment(=)
    module procedure copy_tree
  end interface
contains
  subroutine insert_one(t, key, val)
    type(tree), intent(inout) :: t
    integer, intent(in) :: key
    real(wp), intent(in) :: val
    call put(t%root, key, val, t%n)
  end subroutine insert_one
  subroutine insert_many(t, keys, vals)
    type(tree), intent(inout) :: t
    integer, intent(in) :: keys(:)
    real(wp), intent(in) :: vals(:)
    integer :: i
    do i = 1, size(keys)
      call put(t%root, keys(i), vals(i), t%n)
    end do
  end subroutine insert_many
  recursive subroutine put(p, key, val, n)
    type(node), pointer :: p
    integer, intent(in) :: key
    real(wp), intent(in) :: val
    integer, intent(inout) :: n
    if (.not. associated(p)) then
      allocate (p)
      p%key = key; p%val = val; p%id = next_id()
      created = created + 1
      n = n + 1
    else if (key < p%key) then
      call put(p%left, key, val, n)
    else if (key > p%key) then
      call put(p%right, key, val, n)
    else
      p%val = p%val + val
    end if
  end subroutine put
  integer function tree_size(t)
    type(tree), intent(in) :: t
    tree_size = t%n
  end function tree_size
  real(wp) function tree_sum(t)
    type(tree), intent(in) :: t
    tree_sum = psum(t%root)
  end function tree_sum
  recursive real(wp) function psum(p) result(s)
    type(node), pointer :: p
    s = 0
    if (associated(p)) s = p%val + psum(p%left) + psum(p%right)
  end function psum
  subroutine inorder(t, keys, nk)
    type(tree), intent(in) :: t
    integer, intent(out) :: keys(:), nk
    nk = 0
    call walk(t%root)
  contains
    recursive subroutine walk(p)
      type(node), pointer :: p
      if (.not. associated(p)) return
      call walk(p%left)
      nk = nk + 1
      if (nk <= size(keys)) keys(nk) = p%key
      call walk(p%right)
    end subroutine walk
  end subroutine inorder
  integer function depth(t)
    type(tree), intent(in) :: t
    depth = pdepth(t%root)
  end function depth
  recursive integer function pdepth(p) result(d)
    type(node), pointer :: p
    d = 0
    if (associated(p)) d = 1 + max(pdepth(p%left), pdepth(p%right))
  end function pdepth
  function find(t, key) result(v)
    type(tree), intent(in) :: t
    integer, intent(in) :: key
    real(wp) :: v
    type(node), pointer :: p
    v = -1
    p => t%root
    do while (associated(p))
      if (key == p%key) then
        v = p%val
        return
      end if
      if (key < p%key) then
        p => p%left
      else
        p => p%right
      end if
    end do
  end function find
  subroutine destroy(t)
    type(tree), intent(inout) :: t
    call free(t%root)
    t%n = 0
  end subroutine destroy
  recursive subroutine free(p)
    type(node), pointer :: p
    if (.not. associated(p)) return
    call free(p%left)
    call free(p%right)
    deallocate (p)
    nullify (p)
  end subroutine free
  subroutine copy_tree(a, b)
    type(tree), intent(inout) :: a
    type(tree), intent(in) :: b
    call destroy(a)
    a%root => dup(b%root)
    a%n = b%n
  end subroutine copy_tree
  recursive function dup(p) result(q)
    type(node), pointer :: p, q
    nullify (q)
    if (.not. associated(p)) return
    allocate (q)
    q%key = p%key; q%val = p%val; q%id = p%id
    q%left => dup(p%left)
    q%right => dup(p%right)
  end function dup
end module tree_mod
