program sort_main
  use sort_keys
  use roster
  implicit none
  integer :: perm(9), p2(9), k, first, last
  type(person) :: sorted(9)
  character(len=6) :: depts(9)
  real :: total

  call sort_index(staff%age, perm)
  call listing('by age (stable):', staff, perm)
  write (*, '(a,l1)') 'ages sorted: ', is_sorted(staff(perm)%age)

  call sort_index(staff%salary, perm, descending=.true.)
  call listing('by salary, descending:', staff, perm)
  write (*, '(a,l1)') 'salaries ascending? ', is_sorted(staff(perm)%salary)
  write (*, '(a,l1)') 'reversed ascending: ', is_sorted(staff(perm(9:1:-1))%salary)

  call sort_index(staff%name, perm)
  call listing('by name (ASCII):', staff, perm)
  write (*, '(a,l1)') 'names sorted: ', is_sorted(staff(perm)%name)

  ! two keys: department, then salary within it (sort by minor key first)
  call sort_index(staff%salary, p2)
  depts = staff(p2)%dept
  call sort_index(depts, perm)
  perm = p2(perm)
  call listing('by dept, then salary:', staff, perm)
  sorted = staff(perm)

  ! per-department subtotals from the sorted table
  first = 1
  do while (first <= 9)
    last = first
    do while (last < 9)
      if (sorted(last + 1)%dept /= sorted(first)%dept) exit
      last = last + 1
    end do
    total = sum(sorted(first:last)%salary)
    write (*, '(a6,a,i0,a,f10.1,a,f9.2)') sorted(first)%dept, ': n=', last - first + 1, &
         ' total=', total, ' mean age=', real(sum(sorted(first:last)%age)) / (last - first + 1)
    first = last + 1
  end do

  call sort_index(staff%dept, perm, descending=.true.)
  write (*, '(a,9i2)') 'dept desc perm:', perm
  call sort_index((/ 3, 3, 1, 2, 1 /), perm(1:5))
  write (*, '(a,5i2)') 'small int perm:', perm(1:5)
  call sort_index((/ 2.5, -1.0, 2.5, 0.0 /), perm(1:4), .true.)
  write (*, '(a,4i2)') 'small real desc:', perm(1:4)
  call sort_index((/ 'b ', 'a ', 'B ', 'ab' /), perm(1:4))
  write (*, '(a,4i2)') 'small char perm:', perm(1:4)
  write (*, '(a,l1)') 'one element sorted: ', is_sorted((/ 7 /))
  write (*, '(a,i0)') 'oldest at position ', maxloc(staff%age)
  k = count(staff%salary > 60000.0 .and. staff%dept == 'eng')
  write (*, '(a,i0)') 'engineers above 60000: ', k
end program sort_main
