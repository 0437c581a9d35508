! Conway's Life on a torus (CSHIFT) and on a bounded board (EOSHIFT),
! plus one-dimensional elementary automata, all on LOGICAL arrays.
module life_mod
  implicit none
  private
  public :: neighbours_torus, neighbours_bounded, step, show, rule_step, rule_line
contains
  function neighbours_torus(g) result(n)
    logical, intent(in) :: g(:,:)
    integer :: n(size(g,1), size(g,2))
    integer :: di, dj
    n = 0
    do dj = -1, 1
      do di = -1, 1
        if (di == 0 .and. dj == 0) cycle
        n = n + merge(1, 0, cshift(cshift(g, di, 1), dj, 2))
      end do
    end do
  end function neighbours_torus

  function neighbours_bounded(g) result(n)
    logical, intent(in) :: g(:,:)
    integer :: n(size(g,1), size(g,2))
    integer :: di, dj
    n = 0
    do dj = -1, 1
      do di = -1, 1
        if (di == 0 .and. dj == 0) cycle
        where (eoshift(eoshift(g, di, .false., 1), dj, .false., 2)) n = n + 1
      end do
    end do
  end function neighbours_bounded

  subroutine step(g, torus)
    logical, intent(inout) :: g(:,:)
    logical, intent(in) :: torus
    integer :: n(size(g,1), size(g,2))
    if (torus) then
      n = neighbours_torus(g)
    else
      n = neighbours_bounded(g)
    end if
    where (g)
      g = n == 2 .or. n == 3
    elsewhere
      g = n == 3
    end where
  end subroutine step

  subroutine show(g, title)
    logical, intent(in) :: g(:,:)
    character(len=*), intent(in) :: title
    integer :: i, j
    character(len=size(g,2)) :: line
    write (*, '(a,a,i0,a)') title, ' (', count(g), ' alive)'
    do i = 1, size(g,1)
      do j = 1, size(g,2)
        line(j:j) = merge('#', '.', g(i,j))
      end do
      write (*, '(2x,a)') line
    end do
  end subroutine show

  ! Wolfram elementary rule on a ring
  function rule_step(c, rule) result(nc)
    logical, intent(in) :: c(:)
    integer, intent(in) :: rule
    logical :: nc(size(c))
    integer :: idx(size(c))
    idx = 4*merge(1,0,cshift(c,-1)) + 2*merge(1,0,c) + merge(1,0,cshift(c,1))
    nc = btest(rule, idx)
  end function rule_step

  function rule_line(c) result(s)
    logical, intent(in) :: c(:)
    character(len=size(c)) :: s
    integer :: k
    do k = 1, size(c)
      if (c(k)) then
        s(k:k) = '*'
      else
        s(k:k) = ' '
      end if
    end do
  end function rule_line
end module life_mod

program life
  use life_mod
  implicit none
  integer, parameter :: nr = 8, nc = 10
  logical :: g(nr, nc), h(nr, nc), start(nr, nc)
  logical :: row(31)
  integer :: gen, period, k
  integer :: nb(nr, nc)

  ! glider on the torus: after 4*nr generations it is back where it began
  g = .false.
  g(1,2) = .true.; g(2,3) = .true.; g(3,1:3) = .true.
  start = g
  call show(g, 'glider gen 0')
  do gen = 1, 4
    call step(g, .true.)
  end do
  call show(g, 'glider gen 4')
  write (*, '(a,l1)') 'gen 4 equals gen 0 shifted by (1,1): ', &
       all(g .eqv. cshift(cshift(start, -1, 1), -1, 2))
  period = 0
  g = start
  do gen = 1, 200
    call step(g, .true.)
    if (all(g .eqv. start)) then
      period = gen
      exit
    end if
  end do
  write (*, '(a,i0)') 'glider returns home after ', period

  ! blinker and block on a bounded board
  g = .false.
  g(2, 2:4) = .true.
  g(6:7, 7:8) = .true.
  nb = neighbours_bounded(g)
  write (*, '(a,10i2)') 'neighbours row 2:', nb(2,:)
  write (*, '(a,i0)') 'max neighbours: ', maxval(nb)
  write (*, '(a,2i3)') 'location of max: ', maxloc(nb)
  h = g
  call step(g, .false.)
  call show(g, 'blinker+block gen 1')
  call step(g, .false.)
  write (*, '(a,l1)') 'period 2: ', all(g .eqv. h)
  write (*, '(a,l1)') 'any alive in column 1: ', any(g(:,1))
  write (*, '(a,10i2)') 'alive per column:', count(g, dim=1)
  write (*, '(a,8i2)') 'alive per row:   ', count(g, dim=2)

  ! glider running into a wall dies out or leaves debris
  g = .false.
  g(1,2) = .true.; g(2,3) = .true.; g(3,1:3) = .true.
  do gen = 1, 40
    call step(g, .false.)
  end do
  call show(g, 'bounded glider gen 40')

  ! a full board dies of overcrowding except the corners
  g = .true.
  call step(g, .false.)
  call show(g, 'full board gen 1')

  ! rule 90 and rule 30 from a single cell
  do k = 1, 2
    row = .false.
    row(16) = .true.
    if (k == 1) then
      write (*, '(a)') 'rule 90:'
    else
      write (*, '(a)') 'rule 30:'
    end if
    do gen = 1, 8
      write (*, '(a1,a,a1)') '|', rule_line(row), '|'
      row = rule_step(row, merge(90, 30, k == 1))
    end do
    write (*, '(a,i0)') 'cells alive after 8: ', count(row)
  end do
end program life
