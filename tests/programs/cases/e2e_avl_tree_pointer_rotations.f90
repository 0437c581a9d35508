module avl_tree
  implicit none
  private
  public :: node, insert, delete, height, inorder, check, free_all, lookup, rotations

  type node
    integer :: key
    character(len=8) :: label = ' '
    integer :: h = 1
    type(node), pointer :: left => null(), right => null()
  end type node
  integer, save :: rotations = 0

contains

  integer function height(t)
    type(node), pointer :: t
    if (associated(t)) then
      height = t%h
    else
      height = 0
    end if
  end function height

  subroutine fix(t)
    type(node), pointer :: t
    t%h = 1 + max(height(t%left), height(t%right))
  end subroutine fix

  subroutine rot_right(t)
    type(node), pointer :: t
    type(node), pointer :: l
    l => t%left
    t%left => l%right
    call fix(t)
    l%right => t
    call fix(l)
    t => l
    rotations = rotations + 1
  end subroutine rot_right

  subroutine rot_left(t)
    type(node), pointer :: t
    type(node), pointer :: r
    r => t%right
    t%right => r%left
    call fix(t)
    r%left => t
    call fix(r)
    t => r
    rotations = rotations + 1
  end subroutine rot_left

  subroutine balance(t)
    type(node), pointer :: t
    integer :: bf
    call fix(t)
    bf = height(t%left) - height(t%right)
    if (bf > 1) then
      if (height(t%left%left) < height(t%left%right)) call rot_left(t%left)
      call rot_right(t)
    else if (bf < -1) then
      if (height(t%right%right) < height(t%right%left)) call rot_right(t%right)
      call rot_left(t)
    end if
  end subroutine balance

  recursive subroutine insert(t, key, label)
    type(node), pointer :: t
    integer, intent(in) :: key
    character(len=*), intent(in) :: label
    if (.not. associated(t)) then
      allocate (t)
      t%key = key
      t%label = label
      return
    end if
    if (key < t%key) then
      call insert(t%left, key, label)
    else if (key > t%key) then
      call insert(t%right, key, label)
    else
      t%label = label
      return
    end if
    call balance(t)
  end subroutine insert

  recursive subroutine delete(t, key, found)
    type(node), pointer :: t
    integer, intent(in) :: key
    logical, intent(out) :: found
    type(node), pointer :: victim, m
    found = .false.
    if (.not. associated(t)) return
    if (key < t%key) then
      call delete(t%left, key, found)
    else if (key > t%key) then
      call delete(t%right, key, found)
    else
      found = .true.
      if (associated(t%left) .and. associated(t%right)) then
        m => t%right
        do while (associated(m%left))
          m => m%left
        end do
        t%key = m%key
        t%label = m%label
        call delete(t%right, m%key, found)
      else
        victim => t
        if (associated(t%left)) then
          t => t%left
        else
          t => t%right
        end if
        deallocate (victim)
        return
      end if
    end if
    if (associated(t)) call balance(t)
  end subroutine delete

  function lookup(t, key) result(p)
    type(node), pointer :: t
    integer, intent(in) :: key
    type(node), pointer :: p
    p => t
    do while (associated(p))
      if (key == p%key) return
      if (key < p%key) then
        p => p%left
      else
        p => p%right
      end if
    end do
  end function lookup

  subroutine inorder(t, keys, n)
    type(node), pointer :: t
    integer, intent(out) :: keys(:)
    integer, intent(out) :: n
    n = 0
    call walk(t)
  contains
    recursive subroutine walk(p)
      type(node), pointer :: p
      if (.not. associated(p)) return
      call walk(p%left)
      n = n + 1
      keys(n) = p%key
      call walk(p%right)
    end subroutine walk
  end subroutine inorder

  ! heights stored right and every balance factor within one
  recursive logical function check(t) result(ok)
    type(node), pointer :: t
    ok = .true.
    if (.not. associated(t)) return
    ok = check(t%left) .and. check(t%right)
    ok = ok .and. t%h == 1 + max(height(t%left), height(t%right))
    ok = ok .and. abs(height(t%left) - height(t%right)) <= 1
  end function check

  recursive subroutine free_all(t)
    type(node), pointer :: t
    if (.not. associated(t)) return
    call free_all(t%left)
    call free_all(t%right)
    deallocate (t)
  end subroutine free_all
end module avl_tree

program avl_demo
  use avl_tree
  implicit none
  type(node), pointer :: root, p
  integer :: keys(2000), n, i, k, seed, removed
  logical :: found
  character(len=8) :: lab

  nullify (root)
  do i = 1, 15
    write (lab, '("k",i3.3)') i
    call insert(root, i, lab)
  end do
  call inorder(root, keys, n)
  write (*, '("sorted 1..15: n=",i0," h=",i0," ok=",l1," rotations=",i0)') n, height(root), check(root), rotations
  write (*, '("root ",i0,1x,a," kids ",i0,1x,i0)') root%key, trim(root%label), root%left%key, root%right%key
  call free_all(root)
  write (*, '("freed: ",l1)') .not. associated(root)

  ! pseudo-random keys with duplicates
  seed = 12345
  rotations = 0
  do i = 1, 1500
    seed = mod(seed * 1103 + 12345, 32749)
    k = mod(seed, 1000)
    write (lab, '("v",i0)') i
    call insert(root, k, lab)
  end do
  call inorder(root, keys, n)
  write (*, '("random: n=",i0," h=",i0," ok=",l1," sorted=",l1)') n, height(root), check(root), &
       all(keys(2:n) > keys(1:n - 1))
  write (*, '("height within 1.44 log2: ",l1)') height(root) <= int(1.45 * log(real(n + 2)) / log(2.0))
  ! delete every third key present plus some absent ones
  removed = 0
  do i = 1, n, 3
    call delete(root, keys(i), found)
    if (found) removed = removed + 1
  end do
  call delete(root, -5, found)
  write (*, '("absent found: ",l1)') found
  k = n
  call inorder(root, keys, n)
  write (*, '("after delete: removed=",i0," n=",i0," ok=",l1," h=",i0)') removed, n, check(root), height(root)
  write (*, '("n + removed = before: ",l1)') n + removed == k
  p => lookup(root, keys(n / 2))
  write (*, '("lookup middle: ",l1,1x,i0)') associated(p), p%key
  p => lookup(root, 1000)
  write (*, '("lookup 1000: ",l1)') associated(p)
  write (*, '("first keys ",10i4)') keys(1:10)
  write (*, '("last keys  ",10i4)') keys(n - 9:n)
  do i = 1, n
    call delete(root, keys(i), found)
    if (.not. found) exit
    if (mod(i, 200) == 0 .and. .not. check(root)) exit
  end do
  write (*, '("emptied: ",l1,1x,i0)') .not. associated(root), i - 1
end program avl_demo
