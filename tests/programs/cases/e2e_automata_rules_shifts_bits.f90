module automata
  implicit none
contains
  ! one step of an elementary automaton on a ring of cells
  function step1d(c, rule) result(nxt)
    logical, intent(in) :: c(:)
    integer, intent(in) :: rule
    logical :: nxt(size(c))
    integer :: idx(size(c))
    idx = 0
    where (cshift(c, -1)) idx = idx + 4
    where (c) idx = idx + 2
    where (cshift(c, 1)) idx = idx + 1
    nxt = btest(rule, idx)
  end function step1d

  function render(c) result(s)
    logical, intent(in) :: c(:)
    character(len=size(c)) :: s
    integer :: i
    do i = 1, size(c)
      s(i:i) = merge('#', '.', c(i))
    end do
  end function render

  ! 3-d majority vote with zero boundaries
  function vote3(g) result(h)
    integer, intent(in) :: g(:,:,:)
    integer :: h(size(g,1), size(g,2), size(g,3))
    integer :: s(size(g,1), size(g,2), size(g,3))
    integer :: d
    s = g
    do d = 1, 3
      s = s + eoshift(g, 1, dim=d) + eoshift(g, -1, dim=d)
    end do
    h = 0
    where (s >= 4) h = 1
  end function vote3

  ! brian's brain on a torus: 0 off, 1 on, 2 dying
  subroutine brain(g)
    integer, intent(inout) :: g(:,:)
    integer :: nb(size(g,1), size(g,2))
    integer :: on(size(g,1), size(g,2))
    integer :: dx, dy
    on = merge(1, 0, g == 1)
    nb = 0
    do dy = -1, 1
      do dx = -1, 1
        if (dx == 0 .and. dy == 0) cycle
        nb = nb + cshift(cshift(on, dx, dim=1), dy, dim=2)
      end do
    end do
    where (g == 1)
      g = 2
    elsewhere (g == 2)
      g = 0
    elsewhere (nb == 2)
      g = 1
    end where
  end subroutine brain
end module automata

program cellular
  use automata
  implicit none
  logical :: row(48)
  integer :: gen, rules(3), r, i, j, k
  integer :: cube(6,6,6), g(12,12), hist(0:2)
  integer :: packed, shifts(12)
  character(len=12) :: line

  rules = (/ 30, 90, 110 /)
  do r = 1, size(rules)
    row = .false.
    row(size(row)/2) = .true.
    write(*,'(a,i0)') 'rule ', rules(r)
    do gen = 1, 12
      write(*,'(2x,a,i4)') render(row), count(row)
      row = step1d(row, rules(r))
    end do
  end do

  ! cube: a random-ish blob smoothed by majority votes
  do k = 1, 6
    do j = 1, 6
      do i = 1, 6
        cube(i,j,k) = merge(1, 0, mod(i*7 + j*13 + k*5 + i*j*k, 5) < 2)
      end do
    end do
  end do
  write(*,'(a,i4)') 'cube cells on: ', count(cube == 1)
  do gen = 1, 3
    cube = vote3(cube)
    write(*,'(a,i0,a,i4,a,6i3)') 'vote ', gen, ': on ', sum(cube), '  per plane', sum(sum(cube, dim=1), dim=1)
  end do
  write(*,'(a,3i3)') 'first on cell: ', maxloc(cube)
  write(*,'(a,6i2)') 'column any: ', merge(1, 0, any(any(cube == 1, dim=3), dim=2))

  g = 0
  g(5,5:7) = 1
  g(6,4) = 1
  g(9,9) = 1; g(9,10) = 1; g(10,9) = 2
  do gen = 0, 5
    hist(0) = count(g == 0); hist(1) = count(g == 1); hist(2) = count(g == 2)
    write(*,'(a,i0,a,3i4)') 'brain gen ', gen, ' off/on/dying', hist
    if (gen == 5) exit
    call brain(g)
  end do
  do i = 1, 12
    do j = 1, 12
      line(j:j) = achar(iachar('0') + g(i,j))
    end do
    write(*,'(4x,a)') line
  end do

  ! bit rotation of packed rows
  packed = 0
  do i = 0, 11
    if (mod(i, 3) == 0) packed = ibset(packed, i)
  end do
  do i = 1, 12
    shifts(i) = ishftc(packed, i, 12)
  end do
  write(*,'(12(z4))') shifts
  call mvbits(packed, 0, 6, shifts(1), 20)
  write(*,'(b32.32)') shifts(1)
  write(*,'(a,i0,a,i0)') 'bit_size ', bit_size(packed), '  ones in first ', count_ones(shifts(1))
contains
  integer function count_ones(x)
    integer, intent(in) :: x
    integer :: b
    count_ones = 0
    do b = 0, bit_size(x) - 1
      if (btest(x, b)) count_ones = count_ones + 1
    end do
  end function count_ones
end program cellular
