module automaton
  implicit none
contains
  function next_gen(cells, rule) result(nxt)
    logical, intent(in) :: cells(:)
    integer, intent(in) :: rule
    logical :: nxt(size(cells))
    logical :: l(size(cells)), r(size(cells))
    integer :: code(size(cells))
    l = eoshift(cells, shift=-1, boundary=.false.)
    r = eoshift(cells, shift=1, boundary=.false.)
    code = 0
    where (l) code = code + 4
    where (cells) code = code + 2
    where (r) code = code + 1
    nxt = btest(rule, code)
  end function next_gen
  function show(cells) result(s)
    logical, intent(in) :: cells(:)
    character(len=size(cells)) :: s
    integer :: i
    do i = 1, size(cells)
      if (cells(i)) then
        s(i:i) = '#'
      else
        s(i:i) = '.'
      end if
    end do
  end function show
  integer function to_int(bits)
    logical, intent(in) :: bits(:)
    integer :: i
    to_int = 0
    do i = 1, size(bits)
      to_int = 2 * to_int
      if (bits(i)) to_int = to_int + 1
    end do
  end function to_int
end module automaton

program rules_30_110
  use automaton
  implicit none
  integer, parameter :: w = 41, ngen = 16
  logical :: row(w), hist(w, 0:ngen), ring(w)
  integer :: g, rule, k, live(0:ngen), idx(w)
  integer, allocatable :: on(:)
  integer :: rules(2) = (/ 30, 110 /)
  character(len=w) :: line
  do k = 1, size(rules)
    rule = rules(k)
    row = .false.
    if (rule == 30) then
      row(w/2 + 1) = .true.
    else
      row(w) = .true.
    end if
    hist(:, 0) = row
    write (*, '(a,i4)') 'rule', rule
    do g = 0, ngen
      if (g > 0) then
        row = next_gen(row, rule)
        hist(:, g) = row
      end if
      line = show(row)
      live(g) = count(row)
      if (mod(g, 2) == 0) write (*, '(i3,1x,a,i4)') g, line, live(g)
    end do
    write (*, '(a,i6)') 'total live', sum(live)
    write (*, '(a,17i3)') 'live per gen', live
    write (*, '(a,i3)') 'first gen with >10 live', minval(pack((/ (g, g=0,ngen) /), live > 10))
    idx = (/ (g, g = 1, w) /)
    allocate(on(count(hist(:, ngen))))
    on = pack(idx, hist(:, ngen))
    write (*, '(a,i3,a,i3,a,i3)') 'last row on', size(on), ' from', on(1), ' to', on(size(on))
    deallocate(on)
    write (*, '(a,i6)') 'centre column as bits', to_int(hist(w/2 + 1, 0:ngen:2))
    write (*, '(a,i3)') 'columns never on', count(.not. any(hist, dim=2))
    write (*, '(a,l2)') 'all rows nonempty', all(any(hist, dim=1))
  end do
  ! periodic version by CSHIFT versus zero boundary
  ring = .false.
  ring(1) = .true.
  do g = 1, 5
    ring = btest(30, merge(4, 0, cshift(ring, -1)) + merge(2, 0, ring) + merge(1, 0, cshift(ring, 1)))
  end do
  write (*, '(a)') show(ring)
  write (*, '(a,i3)') 'eoshift fill', count(eoshift(ring, 3, .true.) .neqv. eoshift(ring, 3))
end program rules_30_110
