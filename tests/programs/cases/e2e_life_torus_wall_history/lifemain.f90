program e2e_life_torus_wall_history
  use life_board
  implicit none
  integer, parameter :: nr = 10, nc = 12, maxhist = 40
  logical :: b(nr, nc), w(nr, nc), hist(nr, nc, maxhist), start(nr, nc)
  integer :: age(nr, nc), gen, k, lo(2), hi(2), period, shifts(nc)
  character(len=3), parameter :: glider(3) = (/ '.O.', '..O', 'OOO' /)
  character(len=4), parameter :: block(2) = (/ 'OO  ', 'OO  ' /)
  character(len=3), parameter :: blinker(1) = (/ 'OOO' /)
  ! a glider moves one cell diagonally every 4 generations
  b = .false.
  call place(b, glider, 1, 1)
  start = b
  print '(a)', 'glider start:'
  call render(b)
  do gen = 1, 4
    b = step(b, .true.)
  end do
  print '(a,l2)', 'after 4 gens = start shifted by (1,1):', all(b .eqv. cshift(cshift(start, -1, 1), -1, 2))
  call bounding_box(b, lo, hi)
  print '(a,2i3,a,2i3)', 'box', lo, ' to', hi
  ! on a 10x12 torus the glider comes home after lcm(10,12)*4 = 240 gens; track first repeat
  hist(:,:,1) = start
  b = start
  period = 0
  do gen = 1, 240
    b = step(b, .true.)
    if (all(b .eqv. start)) then
      period = gen
      exit
    end if
  end do
  print '(a,i4)', 'glider torus period:', period
  ! with walls the glider dies into a block at the corner
  w = .false.
  call place(w, glider, 1, 1)
  age = 0
  do gen = 1, 60
    w = step(w, .false.)
    call age_update(w, age)
    k = min(gen, maxhist)
    hist(:,:,k) = w
  end do
  print '(a)', 'walled after 60:'
  call render(w)
  print '(a,i3,a,i3)', 'population', count(w), '  oldest cell age', maxval(age)
  print '(a,10i2)', 'rows:', population_by_row(w)
  print '(a,l2)', 'still life:', all(step(w, .false.) .eqv. w)
  ! mixed board: blinker (period 2) and block (still)
  b = .false.
  call place(b, blinker, 3, 3)
  call place(b, block, 7, 8)
  start = b
  b = step(step(b, .false.), .false.)
  print '(a,l2)', 'blinker+block period 2:', all(b .eqv. start)
  b = step(start, .false.)
  print '(a,i3,a,i3)', 'pop gen1', count(b), '  changed cells', count(b .neqv. start)
  ! per-column shifts: a sheared copy of the board
  shifts = (/ (modulo(k, 3), k = 1, nc) /)
  w = cshift(start, shifts, dim=1)
  print '(a,i3,l2)', 'sheared pop, unshear ok:', count(w), all(cshift(w, -shifts, dim=1) .eqv. start)
  w = eoshift(start, 5, dim=2, boundary=.true.)
  print '(a,i3)', 'eoshift with live boundary pop:', count(w)
  print '(a,i3)', 'cells alive in all 40 stored walled gens:', count(all(hist, dim=3))
end program e2e_life_torus_wall_history
