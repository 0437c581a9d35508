! Sudoku by recursive backtracking: ANY over row, column and box
! sections, COUNT checks, candidates by an implied-DO of LOGICAL calls.
module sudoku_mod
  implicit none
  integer, save :: nodes = 0
contains
  logical function can_place(g, r, c, v)
    integer, intent(in) :: g(9, 9), r, c, v
    integer :: br, bc
    br = 3 * ((r - 1) / 3) + 1
    bc = 3 * ((c - 1) / 3) + 1
    can_place = .not. (any(g(r, :) == v) .or. any(g(:, c) == v) .or. &
                       any(g(br:br+2, bc:bc+2) == v))
  end function
  recursive logical function solve(g) result(ok)
    integer, intent(inout) :: g(9, 9)
    integer :: r, c, v, best, nbest, cnt, pos(2)
    logical :: cand(9)
    nodes = nodes + 1
    if (all(g /= 0)) then
      ok = .true.
      return
    end if
    ! choose the empty cell with fewest candidates
    nbest = 10
    best = 0
    do c = 1, 9
      do r = 1, 9
        if (g(r, c) /= 0) cycle
        cnt = 0
        do v = 1, 9
          if (can_place(g, r, c, v)) cnt = cnt + 1
        end do
        if (cnt < nbest) then
          nbest = cnt
          best = (c - 1) * 9 + r
        end if
      end do
    end do
    ok = .false.
    if (nbest == 0) return
    pos = (/ mod(best - 1, 9) + 1, (best - 1) / 9 + 1 /)
    r = pos(1); c = pos(2)
    cand = (/ (can_place(g, r, c, v), v = 1, 9) /)
    do v = 1, 9
      if (.not. cand(v)) cycle
      g(r, c) = v
      if (solve(g)) then
        ok = .true.
        return
      end if
      g(r, c) = 0
    end do
  end function
  logical function valid(g)
    integer, intent(in) :: g(9, 9)
    integer :: i, j, k
    integer :: want(9)
    want = (/ (k, k = 1, 9) /)
    valid = .true.
    do i = 1, 9
      do k = 1, 9
        if (count(g(i, :) == k) /= 1 .or. count(g(:, i) == k) /= 1) valid = .false.
      end do
    end do
    do i = 1, 7, 3
      do j = 1, 7, 3
        do k = 1, 9
          if (count(g(i:i+2, j:j+2) == want(k)) /= 1) valid = .false.
        end do
      end do
    end do
  end function
  subroutine print_grid(g)
    integer, intent(in) :: g(9, 9)
    integer :: i
    character(len=21) :: line
    do i = 1, 9
      write (line, '(3(3i2, 1x))') g(i, :)
      line = adjustl(line)
      print '(a)', trim(line)
      if (mod(i, 3) == 0 .and. i < 9) print '(a)', '------+-------+------'
    end do
  end subroutine
end module sudoku_mod

program sudoku
  use sudoku_mod
  implicit none
  integer :: g(9, 9), g0(9, 9)
  character(len=81) :: puzzle
  integer :: i
  puzzle = '53..7....6..195....98....6.8...6...34..8.3..17...2...6.6....28....419..5....8..79'
  do i = 1, 81
    if (puzzle(i:i) == '.') then
      g((i - 1) / 9 + 1, mod(i - 1, 9) + 1) = 0
    else
      read (puzzle(i:i), '(i1)') g((i - 1) / 9 + 1, mod(i - 1, 9) + 1)
    end if
  end do
  g0 = g
  print '(a, i0)', 'givens: ', count(g /= 0)
  if (solve(g)) then
    call print_grid(g)
    print '(a, l2)', 'valid:', valid(g)
    print '(a, l2)', 'givens kept:', all(g == g0 .or. g0 == 0)
    print '(a, l2)', 'search was small:', nodes < 200
  else
    print *, 'no solution'
  end if
  print '(a, 9i2)', 'diagonal:', (g(i, i), i = 1, 9)
  print '(a, i0)', 'sum of all: ', sum(g)
  print '(a, 2i3)', 'first 9 at', maxloc(g)
end program sudoku
