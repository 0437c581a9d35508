module bom_tree
  implicit none
  type part_ref
     type(part), pointer :: p => null()
  end type part_ref
  type part
     character(len=12) :: name = ''
     integer :: qty = 1
     real(8) :: unit_cost = 0d0
     integer :: nkids = 0
     type(part_ref), pointer :: kids(:) => null()
  end type part
contains
  function new_part(name, qty, cost) result(p)
    character(*), intent(in) :: name
    integer, intent(in) :: qty
    real(8), intent(in) :: cost
    type(part), pointer :: p
    allocate (p)
    p%name = name
    p%qty = qty
    p%unit_cost = cost
    allocate (p%kids(2))
  end function new_part
  subroutine add_kid(parent, kid)
    type(part), pointer :: parent, kid
    type(part_ref), pointer :: grown(:)
    integer :: i
    if (parent%nkids == size(parent%kids)) then
       allocate (grown(2 * size(parent%kids)))
       do i = 1, parent%nkids
          grown(i)%p => parent%kids(i)%p
       end do
       deallocate (parent%kids)
       parent%kids => grown
    end if
    parent%nkids = parent%nkids + 1
    parent%kids(parent%nkids)%p => kid
  end subroutine add_kid
  ! cost of one assembly: own cost plus kids' cost times their quantity
  recursive function rollup(p) result(c)
    type(part), pointer :: p
    real(8) :: c
    integer :: i
    c = p%unit_cost
    do i = 1, p%nkids
       c = c + p%kids(i)%p%qty * rollup(p%kids(i)%p)
    end do
  end function rollup
  recursive subroutine report(p, depth, mult, fmt_unit)
    type(part), pointer :: p
    integer, intent(in) :: depth, mult, fmt_unit
    character(len=60) :: fmt
    integer :: i
    write (fmt, '(a,i0,a)') '(t', 2 + 3 * depth, ',a12,t44,i5,tr2,f10.2,tr1,f11.2)'
    write (fmt_unit, fmt) p%name, mult * p%qty, rollup(p), mult * p%qty * rollup(p)
    do i = 1, p%nkids
       call report(p%kids(i)%p, depth + 1, mult * p%qty, fmt_unit)
    end do
  end subroutine report
  recursive subroutine count_leaves(p, mult, names, totals, n)
    type(part), pointer :: p
    integer, intent(in) :: mult
    character(len=12), intent(inout) :: names(:)
    integer, intent(inout) :: totals(:), n
    integer :: i, k
    if (p%nkids == 0) then
       k = 0
       do i = 1, n
          if (names(i) == p%name) k = i
       end do
       if (k == 0) then
          n = n + 1
          k = n
          names(k) = p%name
          totals(k) = 0
       end if
       totals(k) = totals(k) + mult * p%qty
    end if
    do i = 1, p%nkids
       call count_leaves(p%kids(i)%p, mult * p%qty, names, totals, n)
    end do
  end subroutine count_leaves
  recursive subroutine free_tree(p)
    type(part), pointer :: p
    integer :: i
    do i = 1, p%nkids
       call free_tree(p%kids(i)%p)
    end do
    deallocate (p%kids)
    deallocate (p)
  end subroutine free_tree
end module bom_tree

program bill_of_materials
  use bom_tree
  implicit none
  type(part), pointer :: bike, frame, wheel, hub, drive, p, bolt
  character(len=12) :: names(20)
  integer :: totals(20), n, i
  character(len=40) :: hdr
  bike => new_part('bicycle', 1, 45d0)
  frame => new_part('frame', 1, 120d0)
  wheel => new_part('wheel', 2, 8.5d0)
  hub => new_part('hub', 1, 22.75d0)
  drive => new_part('drivetrain', 1, 15d0)
  call add_kid(bike, frame)
  call add_kid(bike, wheel)
  call add_kid(bike, drive)
  p => new_part('spoke', 32, 0.35d0);   call add_kid(wheel, p)
  p => new_part('rim', 1, 18d0);        call add_kid(wheel, p)
  call add_kid(wheel, hub)
  p => new_part('tyre', 1, 24.99d0);    call add_kid(wheel, p)
  p => new_part('bearing', 2, 3.1d0);   call add_kid(hub, p)
  bolt => new_part('bolt', 4, 0.2d0);   call add_kid(hub, bolt)
  p => new_part('chain', 1, 19.5d0);    call add_kid(drive, p)
  p => new_part('crank', 2, 11d0);      call add_kid(drive, p)
  p => new_part('bolt', 2, 0.2d0);      call add_kid(p, new_part('washer', 1, 0.05d0))
  call add_kid(drive, p)
  p => new_part('bolt', 6, 0.2d0);      call add_kid(frame, p)
  hdr = '(a,t44,a5,tr2,a10,tr1,a11)'
  write (*, hdr) ' part', 'qty', 'unit', 'extended'
  call report(bike, 0, 1, 6)
  write (*, '(a,f12.2)') 'total cost ', rollup(bike)
  print '(a,i0)', 'wheel kids ', wheel%nkids
  print '(a,i0)', 'wheel kids capacity ', size(wheel%kids)
  n = 0
  call count_leaves(bike, 1, names, totals, n)
  do i = 1, n
     write (*, '(tr2,a,t16,i6)') names(i), totals(i)
  end do
  write (*, '(a,i0)') 'leaf kinds ', n
  call free_tree(bike)
  print '(a,l1)', 'freed ', .not. associated(bike)
end program bill_of_materials
